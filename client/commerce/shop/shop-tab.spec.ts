import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { CommerceHome } from '../commerce-home';
import { ShopTab } from './shop-tab';

const C = '11111111-1111-4111-8111-111111111111';
const P = '22222222-2222-4222-8222-222222222222';
const API = settings.apiUrl;
const HOME = {
  id: C,
  name: 'Club',
  digitalProducts: [
    { id: P, title: 'Guide', price: 9, deliveryType: 0 },
    {
      id: 'bought',
      title: 'Toolkit',
      price: 5,
      isPurchased: true,
      deliveryType: 1,
      externalUrl: 'https://tools.example.com/x',
    },
    {
      id: 'bad',
      title: 'Old link',
      price: 5,
      isPurchased: true,
      deliveryType: 1,
      externalUrl: 'http://tools.example.com/x',
    },
  ],
  shopContentItems: [
    { contentType: 'Course', contentTypeValue: 2, contentId: 'c1', title: 'Basics', price: 19.5 },
    { contentType: 'Event', contentTypeValue: 4, contentId: 'e1', title: 'Meetup', price: 5, isPurchased: true },
  ],
} as unknown as CommerceHome;

@Component({ imports: [ShopTab], template: '<app-shop-tab [home]="home()" />' })
class Host {
  readonly home = signal(HOME);
}

async function open() {
  const bridge = { navigateToUrl: vi.fn(), openUrl: vi.fn() };
  TestBed.configureTestingModule({ providers: [{ provide: DesktopBridgeService, useValue: bridge }] });
  const page = await PageHarness.open(Host, `/app/community/${C}`);
  return { page, bridge };
}

function buttons(page: PageHarness<Host>): HTMLButtonElement[] {
  return [...page.element.querySelectorAll<HTMLButtonElement>('.action button')];
}

describe('ShopTab', () => {
  it('lists products, then content under each kind, each with its action', async () => {
    const { page } = await open();
    expect([...page.element.querySelectorAll('h2')].map((h) => h.textContent!.trim())).toEqual([
      'Products',
      'Course',
      'Event',
    ]);
    expect(buttons(page).map((b) => [b.textContent!.replace(/\s+/g, ' ').trim(), b.disabled])).toEqual([
      ['Buy $9', false],
      ['Access', false],
      ['Buy $19.50', false],
      ['✓ Purchased', true],
    ]);
    expect(page.text('.card:nth-child(3) .mark')).toBe('Purchased');
  });

  it('opens a bought link through the host bridge', async () => {
    const { page, bridge } = await open();
    buttons(page)[1].click();
    expect(bridge.openUrl).toHaveBeenCalledWith('https://tools.example.com/x');
  });

  it.each([
    [0, `${API}/stripe/checkout/${C}/product`, { productId: P }, 'Failed to start checkout'],
    [
      2,
      `${API}/stripe/checkout/${C}/content`,
      { contentType: 2, contentId: 'c1' },
      'Failed to create checkout session',
    ],
  ])('buys card %s through its own checkout request', async (index, url, body, failure) => {
    const { page, bridge } = await open();
    buttons(page)[index].click();
    await page.settle();
    expect(buttons(page)[index].getAttribute('aria-busy')).toBe('true');
    const request = page.backend.expectOne(url);
    expect(request.request.body).toEqual(body);
    request.flush({ success: true, checkoutUrl: 'ftp://127.0.0.1:5080/checkout' });
    await page.settle();
    expect(bridge.navigateToUrl).not.toHaveBeenCalled();
    expect(page.text('[role="alert"]')).toBe(failure);
    expect(buttons(page)[index].getAttribute('aria-busy')).toBeNull();
  });
});
