import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { PageHarness } from '../../foundation/testing/page-harness';
import { BANNER_MS, CheckoutBanners } from './checkout-banners';

@Component({
  imports: [CheckoutBanners],
  template: `<app-checkout-banners community="c1" (paid)="reloads = reloads + 1" />`,
})
class Host {
  reloads = 0;
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

async function open(url: string) {
  const page = await PageHarness.open(Host, url);
  await tick();
  await page.settle();
  return page;
}

function banners(page: PageHarness<Host>): string[] {
  return [...page.element.querySelectorAll('.banner .text')].map((banner) => banner.textContent!.trim());
}

describe('CheckoutBanners', () => {
  afterEach(() => sessionStorage.clear());

  it('shows both banners of a mixed return, reloads once and cleans only its parameters', async () => {
    const page = await open('/app/community/c1?checkout=cancel&product_checkout=success&tab=shop');
    expect(banners(page)).toEqual([
      'Payment was canceled. You can try again anytime.',
      'Purchase successful! You now have access to the product.',
    ]);
    expect(page.element.querySelector('.banner:not(.success)')!.getAttribute('role')).toBe('alert');
    expect(page.fixture.componentInstance.reloads).toBe(1);
    expect(page.router.url).toBe('/app/community/c1?tab=shop');
  });

  it.each([
    ['the same deep link arriving while the page is open', false],
    ['the window reloading before the address was cleaned', true],
  ])('handles a return once when %s', async (_, reopen) => {
    const first = await open('/app/community/c1?checkout=success');
    let page = first;
    if (reopen) {
      first.fixture.destroy();
      TestBed.resetTestingModule();
      page = await open('/app/community/c1?checkout=success');
    } else {
      await page.router.navigateByUrl('/app/community/c1?checkout=success');
      await page.settle();
      await tick();
      await page.settle();
    }
    expect(banners(first)).toEqual(['Payment successful! Your subscription is now active.']);
    expect(first.fixture.componentInstance.reloads).toBe(1);
    if (reopen) expect(banners(page)).toEqual([]);
    expect(page.fixture.componentInstance.reloads).toBe(reopen ? 0 : 1);
    expect(page.router.url).toBe('/app/community/c1');
  });

  it('goes away when its close button is pressed, or by itself after five seconds', async () => {
    const timers = vi.spyOn(globalThis, 'setTimeout');
    const page = await open('/app/community/c1?checkout=cancel&content_checkout=cancel');
    page.element.querySelector<HTMLButtonElement>('.banner .close')!.click();
    await page.settle();
    expect(banners(page)).toEqual(['Purchase was canceled. You can try again anytime.']);
    const expiry = timers.mock.calls.filter(([, delay]) => delay === BANNER_MS).at(-1)![0] as () => void;
    timers.mockRestore();
    expiry();
    await page.settle();
    expect(banners(page)).toEqual([]);
  });
});
