import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import {
  chmodSync,
  mkdirSync,
  mkdtempSync,
  readdirSync,
  readFileSync,
  readlinkSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { promisify } from 'node:util';
import { startDisplay } from '../support/display.ts';
import { paths } from '../support/paths.ts';
import { startProcess, stopAll } from '../support/processes.ts';
import {
  builtVersion,
  endProcessesOf,
  hostSource,
  makeArchive,
  runScript,
  snapshot,
  unpack,
  userEnv,
} from '../support/release-archive.ts';

const run = promisify(execFile);
const hostBuild = dirname(paths.host);
const version = builtVersion(hostBuild);
const work = mkdtempSync(join(tmpdir(), 'cloverhub-packaging-'));

const ICONS: [size: string, file: string][] = [
  ['32x32', '32x32.png'],
  ['128x128', '128x128.png'],
  ['256x256', '128x128@2x.png'],
  ['512x512', 'icon.png'],
];

/** A fresh home folder; a space and a dollar sign in its path test the desktop entry's quoting. */
function newHome(name: string): string {
  const home = join(work, `${name} home$1`);
  mkdirSync(home);
  return home;
}

/** Resolves once the output of a process (or of what it started) has matched, even after it exited. */
function outputMatch(stream: NodeJS.ReadableStream, pattern: RegExp, ms = 20_000): Promise<void> {
  return new Promise((resolvePromise, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error(`no ${pattern} within ${ms} ms:\n${text}`)), ms);
    stream.on('data', (chunk: Buffer) => {
      text += chunk.toString();
      if (pattern.test(text)) {
        clearTimeout(timer);
        resolvePromise();
      }
    });
  });
}

describe('the release archive and the per-user install', () => {
  let archive: string;
  let folder: string;
  let display: string;

  before(async () => {
    archive = await makeArchive(paths.host, version, join(work, 'dist'));
    folder = await unpack(archive, mkdtempSync(join(work, 'unpacked-')));
    display = (await startDisplay()).display;
  });

  const startedPrograms: string[] = [];
  after(async () => {
    for (const program of startedPrograms) await endProcessesOf(program);
    await stopAll();
  });

  it('holds one folder with the program, its launcher, the install scripts, the desktop entry and the icons', async () => {
    assert.equal(archive.endsWith(`/cloverhub-${version}-linux-x86_64.tar.gz`), true, archive);
    const { stdout } = await run('tar', ['-tvzf', archive]);
    const listed = stdout
      .trim()
      .split('\n')
      .map((line) => line.split(/\s+/))
      .map((fields) => `${fields[0]} ${fields[1]} ${fields[5]}`);
    const top = `cloverhub-${version}`;
    assert.deepEqual(
      listed.sort(),
      [
        `-rw-r--r-- 0/0 ${top}/com.cloverhub.desktop.desktop`,
        ...['128x128.png', '128x128@2x.png', '32x32.png', 'icon.png', 'tray-icon-macos.png'].map(
          (icon) => `-rw-r--r-- 0/0 ${top}/icons/${icon}`,
        ),
        `-rw-r--r-- 0/0 ${top}/layout.sh`,
        ...['cloverhub', 'cloverhub-desktop', 'install.sh', 'uninstall.sh'].map(
          (file) => `-rwxr-xr-x 0/0 ${top}/${file}`,
        ),
        `drwxr-xr-x 0/0 ${top}/`,
        `drwxr-xr-x 0/0 ${top}/icons/`,
      ].sort(),
    );
    // The install script carries the version it installs.
    assert.match(readFileSync(join(folder, 'install.sh'), 'utf8'), new RegExp(`^version='${version}'$`, 'm'));
  });

  it('installs under the default data folder, opens cloverhub: links through its entry, and installs again without change', async () => {
    const home = newHome('install');
    const installed = await runScript(join(folder, 'install.sh'), userEnv(home));
    assert.equal(installed.code, 0, installed.stderr);

    const data = join(home, '.local/share');
    const launcher = join(home, '.local/bin/cloverhub');
    assert.equal(readlinkSync(join(data, 'cloverhub/current')), `versions/${version}`);
    assert.equal(readlinkSync(launcher), join(data, 'cloverhub/current/cloverhub'));
    const entryPath = join(data, 'applications/com.cloverhub.desktop.desktop');
    const entry = readFileSync(entryPath, 'utf8');
    assert.match(entry, /^MimeType=x-scheme-handler\/cloverhub;$/m);
    // Quoted as the desktop entry rules ask: the dollar sign escaped, and that escape doubled.
    assert.equal(/^Exec=(.*)$/m.exec(entry)?.[1], `"${launcher.replace('$', () => '\\\\$')}" %u`);
    await run('desktop-file-validate', [entryPath]);
    for (const [size, file] of ICONS) {
      const icon = readFileSync(join(data, `icons/hicolor/${size}/apps/com.cloverhub.desktop.png`));
      assert.deepEqual(icon, readFileSync(join(hostSource, 'icons', file)), size);
    }
    assert.match(
      readFileSync(join(home, '.config/mimeapps.list'), 'utf8'),
      /^x-scheme-handler\/cloverhub=com\.cloverhub\.desktop\.desktop$/m,
    );

    // The desktop finds the program for a cloverhub: link through the entry and starts it
    // through the launcher.
    const runtime = join(work, 'runtime-install');
    mkdirSync(runtime, { mode: 0o700 });
    const opener = startProcess('gio', ['open', 'cloverhub://app/notifications'], {
      env: userEnv(home, {
        DISPLAY: display,
        XDG_RUNTIME_DIR: runtime,
        ...(process.env['DBUS_SESSION_BUS_ADDRESS'] && {
          DBUS_SESSION_BUS_ADDRESS: process.env['DBUS_SESSION_BUS_ADDRESS'],
        }),
        CLOVERHUB_PAINT_PROBE: '1',
        // Its update check stays on this machine (nothing listens there).
        CLOVERHUB_UPDATE_ENDPOINT: 'https://127.0.0.1:9/app-releases/latest.json',
      }),
    });
    const program = join(data, `cloverhub/versions/${version}/cloverhub-desktop`);
    // The desktop's opener has let go of the program, so the test ends it itself.
    startedPrograms.push(program);
    await outputMatch(opener.stdout!, /first-paint/);
    assert.equal(await endProcessesOf(program), 1);

    const before = snapshot(home);
    for (const script of [join(folder, 'install.sh'), join(data, 'cloverhub/current/install.sh')]) {
      const again = await runScript(script, userEnv(home));
      assert.equal(again.code, 0, again.stderr);
      assert.deepEqual(snapshot(home), before, script);
    }
  });

  it('leaves the installed version as it was when an install fails, and then moves on to a newer one', async () => {
    const home = newHome('failures');
    const data = join(home, '.local/share');
    assert.equal((await runScript(join(folder, 'install.sh'), userEnv(home))).code, 0);
    const newer = await unpack(
      await makeArchive(paths.host, '99.0.0', join(work, 'dist-newer')),
      mkdtempSync(join(work, 'newer-')),
    );
    const installed = snapshot(home);

    const launcher = join(home, '.local/bin/cloverhub');
    const failures: [what: string, prepare: () => void, shellPrefix: string, message: RegExp][] = [
      // Too little room for the program: the copy stops part way.
      ['a copy that fails part way', () => {}, 'ulimit -f 1000;', /nothing was changed/],
      [
        'a launcher of something else',
        () => {
          rmSync(launcher);
          writeFileSync(launcher, '#!/bin/sh\n');
        },
        '',
        /is not Cloverhub's launcher; move it away/,
      ],
    ];
    for (const [what, prepare, shellPrefix, message] of failures) {
      prepare();
      const expected = snapshot(home);
      const attempt = await runScript(join(newer, 'install.sh'), userEnv(home), shellPrefix);
      assert.notEqual(attempt.code, 0, what);
      assert.match(attempt.stderr, message, what);
      assert.deepEqual(snapshot(home), expected, what);
    }

    // A folder that lost its program is refused before anything is looked at.
    const broken = mkdtempSync(join(work, 'broken-'));
    await run('cp', ['-R', `${newer}/.`, broken]);
    await run('rm', [join(broken, 'cloverhub-desktop')]);
    const refused = await runScript(join(broken, 'install.sh'), userEnv(home));
    assert.match(refused.stderr, /incomplete: cloverhub-desktop is missing/);

    await run('ln', ['-sfn', join(data, 'cloverhub/current/cloverhub'), launcher]);
    assert.deepEqual(snapshot(home), installed);
    const upgraded = await runScript(join(newer, 'install.sh'), userEnv(home));
    assert.equal(upgraded.code, 0, upgraded.stderr);
    assert.equal(readlinkSync(join(data, 'cloverhub/current')), 'versions/99.0.0');
    assert.deepEqual(readdirSync(join(data, 'cloverhub/versions')), ['99.0.0']);
  });

  it('uninstalls everything the install made and nothing else, whether the home was empty or lived in', async () => {
    const livedIn = (home: string) => {
      for (const [path, text] of [
        ['.local/bin/other-tool', '#!/bin/sh\n'],
        [
          '.local/share/applications/other.desktop',
          '[Desktop Entry]\nType=Application\nName=Other\nExec=other-tool\nMimeType=text/html;\n',
        ],
        ['.local/share/icons/hicolor/32x32/apps/other.png', 'png'],
        [
          '.config/mimeapps.list',
          '[Default Applications]\ntext/html=other.desktop\n\n[Added Associations]\ntext/plain=other.desktop;\n',
        ],
      ] as const) {
        mkdirSync(dirname(join(home, path)), { recursive: true });
        writeFileSync(join(home, path), text);
      }
      chmodSync(join(home, '.local/bin/other-tool'), 0o755);
      return run('update-desktop-database', [join(home, '.local/share/applications')]);
    };
    const homes: [what: string, prepare: (home: string) => unknown][] = [
      ['an empty home', () => {}],
      ['a lived-in home', livedIn],
    ];
    for (const [what, prepare] of homes) {
      const home = newHome(what.replaceAll(' ', '-'));
      await prepare(home);
      const before = snapshot(home);
      assert.equal((await runScript(join(folder, 'install.sh'), userEnv(home))).code, 0, what);
      assert.notDeepEqual(snapshot(home), before, what);
      const removed = await runScript(join(home, '.local/share/cloverhub/current/uninstall.sh'), userEnv(home));
      assert.equal(removed.code, 0, removed.stderr);
      assert.match(removed.stdout, /Cloverhub is removed/);
      assert.deepEqual(snapshot(home), before, what);
      // Once more, from the unpacked folder: nothing left to remove, and no harm done.
      const again = await runScript(join(folder, 'uninstall.sh'), userEnv(home));
      assert.deepEqual([again.code, again.stdout.trim()], [0, 'Cloverhub is not installed for this user.'], what);
    }
  });
});

describe('the Debian package', () => {
  let deb: string;

  before(async () => {
    // CPack makes the package from the build's install rules, as make release does.
    const out = mkdtempSync(join(work, 'deb-'));
    await run('cpack', ['--config', 'CPackConfig.cmake', '-B', out, '-D', `CPACK_OUTPUT_FILE_PREFIX=${out}`], {
      cwd: hostBuild,
    });
    deb = join(
      out,
      readdirSync(out).find((name) => name.endsWith('.deb'))!,
    );
  });

  it('puts the program in /usr/bin, and its desktop entry, icons and tray image under /usr/share', async () => {
    const { stdout } = await run('dpkg-deb', ['-c', deb]);
    const files = stdout
      .trim()
      .split('\n')
      .filter((line) => !line.startsWith('d'))
      .map((line) => line.split(/\s+/).slice(5).join(' '));
    assert.deepEqual(
      files.sort(),
      [
        './usr/bin/cloverhub-desktop',
        './usr/share/applications/com.cloverhub.desktop.desktop',
        './usr/share/cloverhub-desktop/icons/tray-icon-macos.png',
        ...ICONS.map(([size]) => `./usr/share/icons/hicolor/${size}/apps/com.cloverhub.desktop.png`),
      ].sort(),
    );

    const unpacked = mkdtempSync(join(work, 'deb-files-'));
    await run('dpkg-deb', ['-x', deb, unpacked]);
    const entryPath = join(unpacked, 'usr/share/applications/com.cloverhub.desktop.desktop');
    const entry = readFileSync(entryPath, 'utf8');
    assert.match(entry, /^Exec=\/usr\/bin\/cloverhub-desktop %u$/m);
    assert.match(entry, /^MimeType=x-scheme-handler\/cloverhub;$/m);
    await run('desktop-file-validate', [entryPath]);
  });

  it('names the package, its version, maintainer and description, and the libraries the program needs', async () => {
    const field = async (name: string) => (await run('dpkg-deb', ['-f', deb, name])).stdout.trim();
    assert.equal(await field('Package'), 'cloverhub-desktop');
    assert.equal(await field('Version'), version);
    assert.equal(await field('Architecture'), 'amd64');
    assert.match(await field('Maintainer'), /^Cloverhub <.+@.+>$/);
    assert.match(await field('Description'), /^Cloverhub desktop app\n .+/);
    const depends = (await field('Depends')).split(/,\s*/).map((dependency) => dependency.split(' ')[0]);
    for (const library of ['libwebkit2gtk-4.1-0', 'libgtk-3-0', 'libglib2.0-0', 'libc6', 'fonts-noto-color-emoji']) {
      assert.ok(depends.includes(library), `${library} missing from ${depends.join(', ')}`);
    }
  });
});
