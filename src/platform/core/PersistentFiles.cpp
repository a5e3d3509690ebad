#include "platform/core/PersistentFiles.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

#ifdef __EMSCRIPTEN__
// The page's side lives in browser-save.js, which mounted the folder before the game started.
void PersistentFiles::Changed() { EM_ASM(if (Module.turtlePetPersist) Module.turtlePetPersist();); }
#else
void PersistentFiles::Changed() {}
#endif

}  // namespace engine
