// The files of a wasm test program under node (linked with --pre-js): the machine's folders at their own
// paths (the fixtures, the sources, the temporary folders) and the game's asset folder at /assets, where
// the engine built for the page looks for it (RAILBLADE_WEB_TEST_ASSETS names it).
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  const fs = require('fs');
  for (const name of fs.readdirSync('/')) {
    const dir = '/' + name;
    if (name === 'dev' || name === 'proc' || name === 'sys') continue;
    try {
      if (!fs.statSync(dir).isDirectory()) continue;
    } catch (e) {
      continue;
    }
    try { FS.mkdir(dir); } catch (e) { /* there already (/tmp, /home) */ }
    FS.mount(NODEFS, { root: dir }, dir);
  }
  const assets = process.env.RAILBLADE_WEB_TEST_ASSETS;
  if (assets) {
    FS.mkdir('/assets');
    FS.mount(NODEFS, { root: assets }, '/assets');
  }
}]);
