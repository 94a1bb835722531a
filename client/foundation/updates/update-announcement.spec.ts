import { TestBed } from '@angular/core/testing';
import { HostCommand, HostEvent } from '../desktop-bridge/host-channel';
import { installFakeHost, removeFakeHost } from '../desktop-bridge/testing/fake-host';
import { UPDATE_READY_EVENT, UpdateAnnouncement } from './update-announcement';

const FOUND = { version: '1.0.57', currentVersion: '1.0.56', date: null, body: 'Faster rooms', rawJson: {} };

/** Collects the update-ready events of the page. */
function readyEvents(): unknown[] {
  const details: unknown[] = [];
  const listener = (event: Event) => details.push((event as CustomEvent).detail);
  window.addEventListener(UPDATE_READY_EVENT, listener);
  onTestFinished(() => window.removeEventListener(UPDATE_READY_EVENT, listener));
  return details;
}

function quietConsole() {
  return {
    log: vi.spyOn(console, 'log').mockImplementation(() => undefined),
    error: vi.spyOn(console, 'error').mockImplementation(() => undefined),
  };
}

describe('UpdateAnnouncement', () => {
  afterEach(() => {
    removeFakeHost();
    vi.restoreAllMocks();
  });

  it('announces a found update once per page life and asks no more while it waits', async () => {
    const host = installFakeHost({ [HostCommand.updaterCheck]: FOUND });
    const logged = quietConsole();
    const ready = readyEvents();
    const updates = TestBed.inject(UpdateAnnouncement);

    await updates.check();
    await updates.check();

    expect(host.commands()).toEqual([HostCommand.updaterCheck]);
    expect(updates.pendingUpdate()).toEqual({ version: '1.0.57', body: 'Faster rooms' });
    expect(updates.pendingVersion()).toBe('1.0.57');
    expect(ready).toEqual([{ version: '1.0.57' }]);
    expect(logged.log).toHaveBeenCalledExactlyOnceWith('[DesktopHost]', 'Update v1.0.57 available');
  });

  it.each([
    ['no newer release', null, []],
    ['a malformed answer', { version: 57 }, []],
    ['a failed check', new Error('Download request failed with status: 503'), ['Update check failed:']],
  ])('announces nothing for %s, and the next check asks again', async (_case, answer, errors) => {
    const host = installFakeHost({ [HostCommand.updaterCheck]: answer });
    const logged = quietConsole();
    const ready = readyEvents();
    const updates = TestBed.inject(UpdateAnnouncement);

    await updates.check();
    await updates.check();

    expect(host.commands()).toEqual([HostCommand.updaterCheck, HostCommand.updaterCheck]);
    expect(updates.pendingVersion()).toBeNull();
    expect(ready).toEqual([]);
    expect(logged.error.mock.calls.map((call) => call[1])).toEqual([...errors, ...errors]);
    if (answer instanceof Error)
      expect(logged.error).toHaveBeenCalledWith('[DesktopHost]', 'Update check failed:', answer);
  });

  it('installs the waiting update and then restarts the host', async () => {
    const host = installFakeHost({ [HostCommand.updaterCheck]: FOUND });
    quietConsole();
    const updates = TestBed.inject(UpdateAnnouncement);
    expect(await updates.install()).toBe(false);
    expect(host.commands()).toEqual([]);

    await updates.check();
    expect(await updates.install()).toBe(true);
    expect(host.commands()).toEqual([
      HostCommand.updaterCheck,
      HostCommand.updaterDownloadAndInstall,
      HostCommand.processRestart,
    ]);
  });

  it.each([
    ['the install', HostCommand.updaterDownloadAndInstall, [HostCommand.updaterDownloadAndInstall]],
    ['the restart', HostCommand.processRestart, [HostCommand.updaterDownloadAndInstall, HostCommand.processRestart]],
  ])('reports a failure of %s, keeps running and keeps the update waiting', async (_case, failing, sent) => {
    const refusal = new Error('the update signature does not match the downloaded file');
    const host = installFakeHost({ [HostCommand.updaterCheck]: FOUND, [failing]: refusal });
    const logged = quietConsole();
    const updates = TestBed.inject(UpdateAnnouncement);
    await updates.check();

    expect(await updates.install()).toBe(false);
    expect(host.commands().slice(1)).toEqual(sent);
    expect(logged.error).toHaveBeenCalledExactlyOnceWith('[DesktopHost]', 'Update install failed:', refusal);
    expect(updates.pendingVersion()).toBe('1.0.57');
    expect(host.listening(HostEvent.updateProgress)).toBe(false);
  });
});
