import { TestBed } from '@angular/core/testing';
import { UpdateAnnouncement } from '../../../foundation/updates/update-announcement';
import { ViewHarness } from '../main-page/testing/view-harness';
import { UpdateBanner } from './update-banner';

async function openBanner(version: string | null) {
  const banner = await ViewHarness.open(UpdateBanner, '/app', () =>
    TestBed.inject(UpdateAnnouncement).pendingUpdate.set(version ? { version, body: null } : null),
  );
  return { banner, updates: TestBed.inject(UpdateAnnouncement) };
}

describe('UpdateBanner', () => {
  afterEach(() => vi.restoreAllMocks());

  it('shows nothing without a waiting update', async () => {
    const { banner } = await openBanner(null);
    expect(banner.element.textContent?.trim()).toBe('');
  });

  it('installs on request, shows the progress instead of the buttons, and goes when the install failed', async () => {
    const { banner, updates } = await openBanner('2.4.0');
    expect(banner.texts('.message')).toEqual(['Cloverhub v2.4.0 is available']);
    let finish: (installed: boolean) => void = () => undefined;
    const install = vi.spyOn(updates, 'install').mockReturnValue(new Promise((done) => (finish = done)));

    await banner.click('Update & Restart');
    expect(install).toHaveBeenCalledOnce();
    expect(banner.texts('.progress')).toEqual(['Downloading & installing...']);
    expect(banner.texts('button')).toEqual([]);

    finish(false);
    await banner.settle();
    expect(banner.element.querySelector('.banner')).toBeNull();
    expect(updates.pendingVersion()).toBe('2.4.0');
  });

  it('dismisses for this shell only, leaving the update waiting', async () => {
    const { banner, updates } = await openBanner('2.4.0');
    await banner.click('Dismiss');
    expect(banner.element.querySelector('.banner')).toBeNull();
    expect(updates.pendingVersion()).toBe('2.4.0');
  });
});
