# The web preset's toolchain: Emscripten, with the config and cache scripts/web-deps.sh made
# (the packaged cache is frozen, and the libraries the game links live in the copy's sysroot).
if(DEFINED ENV{TP_WEB_DEPS_DIR})
  set(_tp_web_deps "$ENV{TP_WEB_DEPS_DIR}")
elseif(DEFINED ENV{XDG_CACHE_HOME})
  set(_tp_web_deps "$ENV{XDG_CACHE_HOME}/turtle-pet/web-deps")
else()
  set(_tp_web_deps "$ENV{HOME}/.cache/turtle-pet/web-deps")
endif()
# The set this work tree's scripts/web-deps.sh made, else the one made last on this machine.
set(_tp_web_key_file "${CMAKE_CURRENT_LIST_DIR}/../build/web-deps-key")
if(NOT EXISTS "${_tp_web_key_file}")
  set(_tp_web_key_file "${_tp_web_deps}/current")
endif()
if(NOT EXISTS "${_tp_web_key_file}")
  message(FATAL_ERROR "No web libraries in ${_tp_web_deps}: run scripts/web-deps.sh first")
endif()
file(READ "${_tp_web_key_file}" _tp_web_key)
string(STRIP "${_tp_web_key}" _tp_web_key)
if(NOT EXISTS "${_tp_web_deps}/${_tp_web_key}/complete")
  message(FATAL_ERROR "The web libraries ${_tp_web_deps}/${_tp_web_key} are missing: run scripts/web-deps.sh")
endif()
# A build's cache names the files of the set it was configured with: another set needs a fresh
# configure (scripts/build.sh web does that by itself).
if(DEFINED CACHE{TP_WEB_DEPS_KEY} AND NOT "$CACHE{TP_WEB_DEPS_KEY}" STREQUAL "${_tp_web_key}")
  message(FATAL_ERROR "This build was configured with the web libraries $CACHE{TP_WEB_DEPS_KEY}, "
                      "now ${_tp_web_key}: configure afresh (cmake --preset web --fresh)")
endif()
set(TP_WEB_DEPS_KEY "${_tp_web_key}" CACHE INTERNAL "the set of web libraries this build uses")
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
