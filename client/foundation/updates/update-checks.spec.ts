import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { HostCommand } from '../desktop-bridge/host-channel';
import { installFakeHost, removeFakeHost } from '../desktop-bridge/testing/fake-host';
import { UpdateAnnouncement } from './update-announcement';
import { FIRST_UPDATE_CHECK_DELAY_MS, UPDATE_CHECK_INTERVAL_MS, startUpdateChecks } from './update-checks';

@Component({ template: '' })
class RootView {
  constructor() {
    startUpdateChecks();
  }
}

const FOUND = { version: '1.0.57', body: null };

describe('startUpdateChecks', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    removeFakeHost();
    vi.restoreAllMocks();
  });

  it('checks 5 s after the root view appears, then hourly until an update waits', async () => {
    let answer: unknown = new Error('no network');
    const host = installFakeHost({ [HostCommand.updaterCheck]: () => answer });
    vi.spyOn(console, 'log').mockImplementation(() => undefined);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    TestBed.createComponent(RootView);

    await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS - 1);
    expect(host.commands()).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.commands()).toEqual([HostCommand.updaterCheck]);

    // The failed check is tried again an hour later, which finds the update.
    answer = FOUND;
    await vi.advanceTimersByTimeAsync(UPDATE_CHECK_INTERVAL_MS);
    expect(host.commands()).toHaveLength(2);
    expect(TestBed.inject(UpdateAnnouncement).pendingVersion()).toBe('1.0.57');

    // The timer keeps running, but a waiting update is not asked for again.
    await vi.advanceTimersByTimeAsync(3 * UPDATE_CHECK_INTERVAL_MS);
    expect(host.commands()).toHaveLength(2);
  });

  it('stops with the root view', async () => {
    const host = installFakeHost({ [HostCommand.updaterCheck]: null });
    const root = TestBed.createComponent(RootView);
    await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS);
    root.destroy();
    await vi.advanceTimersByTimeAsync(2 * UPDATE_CHECK_INTERVAL_MS);
    expect(host.commands()).toEqual([HostCommand.updaterCheck]);
  });

  it('checks nothing outside the desktop host', async () => {
    const check = vi.spyOn(TestBed.inject(UpdateAnnouncement), 'check');
    TestBed.createComponent(RootView);
    await vi.advanceTimersByTimeAsync(FIRST_UPDATE_CHECK_DELAY_MS + UPDATE_CHECK_INTERVAL_MS);
    expect(check).not.toHaveBeenCalled();
  });
});
