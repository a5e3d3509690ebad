# The web preset's toolchain: Emscripten, with the config and cache scripts/web-deps.sh made
# (the packaged cache is frozen, and the libraries the game links live in the copy's sysroot).
if(DEFINED ENV{TP_WEB_DEPS_DIR})
  set(_tp_web_deps "$ENV{TP_WEB_DEPS_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_tp_web_deps "$ENV{XDG_CACHE_HOME}/turtle-pet/web-deps")
else()
  set(_tp_web_deps "$ENV{HOME}/.cache/turtle-pet/web-deps")
endif()
if(NOT EXISTS "${_tp_web_deps}/current")
  message(FATAL_ERROR "No web libraries in ${_tp_web_deps}: run scripts/web-deps.sh first")
endif()
file(READ "${_tp_web_deps}/current" _tp_web_key)
string(STRIP "${_tp_web_key}" _tp_web_key)
set(TP_EM_CONFIG "${_tp_web_deps}/${_tp_web_key}/emscripten.config")
set(ENV{EM_CONFIG} "${TP_EM_CONFIG}")
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The compiler and the linker read the same config at build time, whatever the shell holds.
# The linker's JavaScript optimiser needs Debian's Node modules (acorn), which a Node not built
# by Debian does not look for by itself.
set(ENV{NODE_PATH} "/usr/share/nodejs")
foreach(lang C CXX)
  set(CMAKE_${lang}_COMPILER_LAUNCHER env "EM_CONFIG=${TP_EM_CONFIG}")
  set(CMAKE_${lang}_LINKER_LAUNCHER env "EM_CONFIG=${TP_EM_CONFIG}" "NODE_PATH=/usr/share/nodejs")
endforeach()
