// The web build's save folder (linked with --pre-js): the page's IndexedDB under an in-memory
// folder, read in whole before the game starts, and copied back each time the game commits a
// write (PersistentFiles::Changed calls Module.turtlePetPersist). One copy runs at a time; a
// write made during one asks for another, so the newest state always goes in last.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var folder = '/save';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency('turtle-pet-save');
  FS.syncfs(true, function (err) {
    if (err) console.error('turtle-pet: cannot read the save from the browser\'s storage: ' + err);
    removeRunDependency('turtle-pet-save');
  });
  // Asked for, the browser keeps the storage under pressure for space instead of clearing it.
  if (typeof navigator !== 'undefined' && navigator.storage && navigator.storage.persist)
    navigator.storage.persist().catch(function () {});
  var copying = false, again = false;
  Module['turtlePetPersist'] = function persist() {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('turtle-pet: cannot keep the save in the browser\'s storage: ' + err);
      if (again) { again = false; persist(); }
    });
  };
});
