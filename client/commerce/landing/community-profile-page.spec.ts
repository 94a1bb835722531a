import { TestBed } from '@angular/core/testing';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';
import { CommunityProfilePage } from './community-profile-page';

const C = '11111111-1111-4111-8111-111111111111';
const API = settings.apiUrl;
const USER = { id: '22222222-2222-4222-8222-222222222222', email: 'ada@example.com', firstName: 'Ada' };
const HOME = {
  id: C,
  slug: 'club',
  name: 'Chess Club',
  description: 'Chess on Sundays',
  ownerName: 'Ada',
  memberCount: 40,
  postCount: 2,
  isMember: false,
  userRole: 0,
  posts: [
    { id: 'p1', communityId: C, title: 'Openings', excerpt: 'The full excerpt', isLocked: false },
    { id: 'p2', communityId: C, title: 'Endgames', isLocked: true },
  ],
  plans: [
    { id: 'free', name: 'Free', isFree: true, priceMonthly: 0 },
    { id: 'pro', name: 'Pro', isFree: false, priceMonthly: 9, priceYearly: 90 },
  ],
};

async function open(url: string, answer: object = { success: true, community: HOME }, signedIn = false) {
  if (signedIn) {
    localStorage.setItem('current_user', JSON.stringify(USER));
    localStorage.setItem('auth_token', 'token');
  }
  const bridge = { navigateToUrl: vi.fn(), isDesktopHost: false };
  TestBed.configureTestingModule({ providers: [{ provide: DesktopBridgeService, useValue: bridge }] });
  const page = await PageHarness.open(CommunityProfilePage, url);
  page.fixture.componentRef.setInput('slug', 'club');
  await page.settle();
  page.backend.expectOne(`${API}/community/slug/club/home`).flush(answer);
  await page.settle();
  return { page, bridge };
}

function press(page: PageHarness<CommunityProfilePage>, label: string): void {
  const control = [...page.element.querySelectorAll<HTMLElement>('button, [role="tab"]')].find(
    (one) => one.textContent!.trim() === label,
  );
  if (!control) throw new Error(`no control ${label}`);
  control.click();
}

describe('CommunityProfilePage', () => {
  afterEach(() => localStorage.clear());

  it('shows a visitor the community, its posts and its plans; subscribing leads to registration', async () => {
    const { page } = await open('/c/club');
    expect(page.text('h1')).toBe('Chess Club');
    expect([...page.element.querySelectorAll('[role="tab"]')].map((tab) => tab.textContent!.trim())).toEqual([
      'Posts',
      'Membership',
      'About',
    ]);
    expect(page.text('.excerpt')).toBe('The full excerpt');
    expect(
      [...page.element.querySelectorAll('app-landing-side-boxes .facts dt')].map((fact) => fact.textContent),
    ).toEqual(['Members', 'Posts']);
    press(page, 'Openings');
    await page.settle();
    expect(page.router.url).toBe('/c/club');
    press(page, 'Endgames');
    await page.settle();
    expect(page.text('[role="tabpanel"] h2')).toBe('Choose Your Plan');
    press(page, 'Subscribe Now');
    await page.settle();
    expect(page.router.url).toBe('/register?community=club');
  });

  it('sends a signed-in member on to the member home', async () => {
    const { page } = await open('/c/club', { success: true, community: { ...HOME, isMember: true } }, true);
    expect(page.router.url).toBe(`/app/community/${C}`);
  });

  it('keeps a member on the plans when the address asks for them, and cleans the address', async () => {
    const { page } = await open(
      '/c/club?tab=membership&checkout=cancel',
      { success: true, community: { ...HOME, isMember: true, userRole: 1, userHasSubscription: true } },
      true,
    );
    await new Promise((resolve) => setTimeout(resolve, 0));
    await page.settle();
    expect(page.text('[role="tabpanel"] h2')).toBe('Choose Your Plan');
    expect(page.text('.plans li:last-child .mark')).toBe('Subscribed');
    expect(page.text('app-checkout-banners .text')).toBe('Payment was canceled. You can try again anytime.');
    expect(page.router.url).toBe('/c/club');
  });

  it('starts a signed-in visitor’s checkout with the stored referral code', async () => {
    localStorage.setItem('ref_club', JSON.stringify({ code: 'ADA1', ts: Date.now() }));
    const { page, bridge } = await open('/c/club?tab=membership', undefined, true);
    press(page, 'Subscribe Now');
    const request = page.backend.expectOne(`${API}/stripe/checkout/${C}`);
    expect(request.request.body).toEqual({ billingPlanId: 'pro', billingInterval: 'month', referralCode: 'ADA1' });
    request.flush({ success: true, checkoutUrl: 'http://127.0.0.1:5080/checkout/cs_1' });
    await page.settle();
    expect(bridge.navigateToUrl).toHaveBeenCalledWith('http://127.0.0.1:5080/checkout/cs_1');
  });

  it('joins a signed-in visitor with the referral code and forgets it after', async () => {
    localStorage.setItem('ref_club', JSON.stringify({ code: 'ADA1', ts: Date.now() }));
    const { page } = await open('/c/club', undefined, true);
    press(page, 'Join for Free');
    page.backend.expectOne(`${API}/community/${C}/join?ref_code=ADA1`).flush({ success: true });
    await page.settle();
    expect(localStorage.getItem('ref_club')).toBeNull();
    page.backend
      .expectOne(`${API}/community/slug/club/home`)
      .flush({ success: true, community: { ...HOME, isMember: true } });
    await page.settle();
    expect(page.router.url).toBe(`/app/community/${C}`);
  });

  it('opens the welcome page once, and its Browse box switches tabs', async () => {
    const welcome = {
      ...HOME,
      hasWelcomePages: true,
      welcomePage: { content: '<p>Hello members</p>' },
      courses: [{ id: 'k' }],
    };
    const { page } = await open('/c/club', { success: true, community: welcome });
    expect(page.text('[role="tabpanel"] app-rich-text')).toBe('Hello members');
    expect(localStorage.getItem(`welcome_seen_${C}`)).toBe('true');
    press(page, 'Courses 1');
    await page.settle();
    expect(page.element.querySelector('[role="tab"][aria-selected="true"]')!.textContent!.trim()).toBe('Courses');
    expect(page.text('app-landing-list .card-title')).toBe('');
    press(page, 'About');
    await page.settle();
    expect([...page.element.querySelectorAll('[role="tabpanel"] h2')].map((h) => h.textContent!.trim())).toEqual([
      'About Chess Club',
      'Meet the Creator',
      'Community Info',
    ]);
  });

  it.each([
    [{ success: false, message: 'This community is private' }, 'This community is private'],
    [{ success: false }, 'Community not found'],
  ])('shows %j as an error with a way home', async (answer, text) => {
    const { page } = await open('/c/club', answer);
    expect(page.text('[role="alert"] h1')).toBe(text);
    expect(page.element.querySelector('[role="alert"] a')!.getAttribute('href')).toBe('/');
  });
});
