import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../../foundation/desktop-bridge/desktop-bridge-service';
import { ViewHarness, community, withCommunities } from '../main-page/testing/view-harness';
import { AdminHeader, COPIED_NOTICE_MS } from './admin-header';
import { PUBLIC_SITE_HOST } from './public-address';

const CLUB = community('c1', { slug: 'harbour runners', userRole: 3 });

async function openHeader(administered: boolean) {
  return ViewHarness.open(AdminHeader, '/app/admin/members', (shell) => {
    withCommunities(shell, administered ? [CLUB] : []);
    shell.selectedAdminCommunity.set(administered ? CLUB : null);
    shell.adminPageTitle.set('Members');
  });
}

describe('AdminHeader', () => {
  afterEach(() => {
    vi.useRealTimers();
    vi.restoreAllMocks();
  });

  it.each([
    [true, ['Backstage Admin', 'Members'], [`${PUBLIC_SITE_HOST}/c/harbour%20runners`]],
    [false, ['Create A Community', 'Members'], []],
  ])('with a community administered (%s) reads %j', async (administered, heading, address) => {
    const header = await openHeader(administered);
    expect(header.texts('.breadcrumb, .title')).toEqual(heading);
    expect(header.texts('.url')).toEqual(address);
  });

  it('copies the public address and says so for two seconds', async () => {
    const header = await openHeader(true);
    const writeText = vi.fn().mockResolvedValue(undefined);
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    vi.useFakeTimers();
    header.control('Copy URL')!.click();
    await vi.advanceTimersByTimeAsync(0);
    header.fixture.detectChanges();
    expect(writeText).toHaveBeenCalledWith(`https://${PUBLIC_SITE_HOST}/c/harbour%20runners`);
    expect(header.control('Copied!')).toBeDefined();
    expect(header.element.querySelector('.tip.shown')?.textContent?.trim()).toBe('Copied!');
    await vi.advanceTimersByTimeAsync(COPIED_NOTICE_MS - 1);
    header.fixture.detectChanges();
    expect(header.control('Copied!')).toBeDefined();
    await vi.advanceTimersByTimeAsync(1);
    header.fixture.detectChanges();
    expect(header.control('Copy URL')).toBeDefined();
    expect(header.element.querySelector('.tip.shown')).toBeNull();
  });

  it('opens the preview beside the client', async () => {
    const header = await openHeader(true);
    const open = vi.spyOn(TestBed.inject(DesktopBridgeService), 'openUrl').mockImplementation(() => undefined);
    await header.click('Preview');
    expect(open).toHaveBeenCalledWith(`https://${PUBLIC_SITE_HOST}/c/harbour%20runners?preview=true`);
  });
});
