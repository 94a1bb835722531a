import { before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import {
  appendFileSync,
  chmodSync,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';

// The build script in a small stand-in checkout whose Angular and CMake only note their calls:
// the client is built again only when what it is built from changed, and an up-to-date build
// prints nothing of its own.
const scripts = resolve(fileURLToPath(import.meta.url), '../../../scripts');
const checkout = mkdtempSync(join(tmpdir(), 'cloverhub-build-'));
const calls = join(checkout, 'calls.log');
const tools = join(checkout, 'tools');

function write(path: string, text: string, mode = 0o644): void {
  mkdirSync(resolve(path, '..'), { recursive: true });
  writeFileSync(path, text);
  chmodSync(path, mode);
}

/** Runs the build; returns its output and whether it built the client. */
async function build(config = 'local'): Promise<{ stdout: string; builtClient: boolean }> {
  rmSync(calls, { force: true });
  const { stdout } = await promisify(execFile)('bash', [join(checkout, 'scripts/build.sh')], {
    env: { ...process.env, PATH: `${tools}:${process.env['PATH']}`, CLIENT_CONFIG: config, CALLS: calls },
  });
  const log = existsSync(calls) ? readFileSync(calls, 'utf8') : '';
  return { stdout, builtClient: log.includes('ng build') };
}

describe('the build script', () => {
  before(() => {
    write(join(checkout, 'scripts/node-toolchain/package-lock.json'), '{"node": "24"}');
    for (const name of ['build.sh', 'env.sh']) copyFileSync(join(scripts, name), join(checkout, 'scripts', name));
    write(join(checkout, 'client/main.ts'), 'export {};\n');
    write(join(checkout, 'client/main.spec.ts'), 'export {};\n');
    write(join(checkout, 'client/angular.json'), '{}\n');
    // Stand-in Angular: records the call and writes the output where the real one does.
    write(
      join(tools, 'npx'),
      '#!/bin/sh\necho "$*" >>"$CALLS"\n[ -e ../fail-build ] && exit 1\nmkdir -p ../build/client/browser && echo "<html>" >../build/client/browser/index.html\n',
      0o755,
    );
    write(join(tools, 'cmake'), '#!/bin/sh\necho "cmake $*" >>"$CALLS"\n', 0o755);
  });

  it('builds the client only when its inputs or the configuration changed', async () => {
    const steps: [string, () => void, string, boolean][] = [
      ['first build', () => {}, 'local', true],
      ['nothing changed', () => {}, 'local', false],
      ['a spec changed', () => appendFileSync(join(checkout, 'client/main.spec.ts'), '//\n'), 'local', false],
      ['a source changed', () => appendFileSync(join(checkout, 'client/main.ts'), '//\n'), 'local', true],
      ['a file was added', () => write(join(checkout, 'client/extra.ts'), 'export {};\n'), 'local', true],
      [
        'the workspace configuration changed',
        () => write(join(checkout, 'client/angular.json'), '{"a":1}\n'),
        'local',
        true,
      ],
      ['another configuration', () => {}, 'production', true],
      [
        'the pinned Node.js changed',
        () => write(join(checkout, 'scripts/node-toolchain/package-lock.json'), '{"node": "25"}'),
        'production',
        true,
      ],
      ['the output was removed', () => rmSync(join(checkout, 'build/client'), { recursive: true }), 'production', true],
      ['up to date again', () => {}, 'production', false],
    ];
    for (const [step, change, config, expected] of steps) {
      change();
      const { builtClient } = await build(config);
      assert.equal(builtClient, expected, step);
    }
  });

  it('builds again after a failed client build, and says nothing when all is up to date', async () => {
    appendFileSync(join(checkout, 'client/main.ts'), '// broken\n');
    write(join(checkout, 'fail-build'), '');
    await assert.rejects(build());
    rmSync(join(checkout, 'fail-build'));
    assert.equal((await build()).builtClient, true);
    const quiet = await build();
    assert.deepEqual([quiet.builtClient, quiet.stdout], [false, '']);
  });
});
