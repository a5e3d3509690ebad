#pragma once

namespace engine {

// Where files written under the save folder only last once the platform is told. On the desktop
// the operating system keeps every byte written, and this does nothing. In the browser the save
// folder lives in memory over the page's IndexedDB: each call copies what changed there, one copy
// at a time, and a call made while one runs is followed by one more, so the last change always
// goes in (a tab closed before it ends keeps the copy before).
class PersistentFiles {
public:
    // Called after each committed write of the save and of the kept session.
    static void Changed();
};

}  // namespace engine
