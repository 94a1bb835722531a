import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { Component } from '@angular/core';
import { Router, provideRouter } from '@angular/router';
import { RouterTestingHarness } from '@angular/router/testing';
import { User } from '../../api/records/account';
import { PublicProfile } from '../../api/records/public-profile';
import { DesktopBridgeService } from '../../foundation/desktop-bridge/desktop-bridge-service';
import { provideApi } from '../../foundation/http/provide-api';
import { AuthService } from '../../foundation/session/auth-service';
import { settings } from '../../foundation/settings/settings';
import { UserProfilePage } from './user-profile-page';

@Component({ template: '' })
class EmptyPage {}

const API = settings.apiUrl;
const VIEWER: User = { id: '11111111-1111-4111-8111-111111111111', email: 'ada@example.com', firstName: 'Ada' };
const GRACE: PublicProfile = {
  userId: '22222222-2222-4222-8222-222222222222',
  username: 'grace',
  displayName: 'Grace Hopper',
  bio: 'Early riser',
  website: 'https://www.harbour.example.org/',
};

async function open(profile: PublicProfile, viewer: User | null = VIEWER, url = '/u/grace') {
  localStorage.clear();
  if (viewer) {
    localStorage.setItem('auth_token', 'access');
    localStorage.setItem('auth_refresh_token', 'refresh');
    localStorage.setItem('current_user', JSON.stringify(viewer));
  }
  TestBed.configureTestingModule({
    providers: [
      provideHttpClient(),
      provideHttpClientTesting(),
      provideApi(),
      provideRouter([
        { path: 'u/:username', component: UserProfilePage },
        { path: 'user/:userId', component: UserProfilePage },
        { path: '**', component: EmptyPage },
      ]),
    ],
  });
  const harness = await RouterTestingHarness.create(url);
  const backend = TestBed.inject(HttpTestingController);
  const root = () => harness.routeNativeElement!;
  const settle = () => harness.fixture.whenStable();
  const answer = async (request: TestRequest, body: object, status = 200) => {
    request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await settle();
  };
  const button = (name: string) =>
    [...root().querySelectorAll<HTMLButtonElement>('button')].find(
      (node) => (node.getAttribute('aria-label') ?? node.textContent?.trim()) === name,
    );
  const click = async (name: string) => {
    const target = button(name);
    if (!target) throw new Error(`no button "${name}"`);
    target.click();
    await settle();
  };
  const counts = () => [...root().querySelectorAll('.counts span')].map((node) => node.textContent?.trim());
  const text = (selector: string) => root().querySelector(selector)?.textContent?.replace(/\s+/g, ' ').trim();
  const path = url.startsWith('/u/')
    ? `${API}/public/profiles/${url.slice(3)}`
    : `${API}/public/profiles/by-id/${url.slice(6)}`;
  await answer(backend.expectOne(path), { success: true, profile });
  return { harness, backend, root, answer, click, button, text, counts, settle };
}

describe('UserProfilePage', () => {
  afterEach(() => localStorage.clear());

  it('reads absent follow data as not following with no followers, and asks for the block state', async () => {
    const page = await open(GRACE);
    expect(page.text('h1')).toBe('Grace Hopper');
    expect(page.counts()).toEqual(['0 followers', '0 following']);
    expect(page.button('Follow')).toBeDefined();
    expect(document.title).toBe('Grace Hopper (@grace)');
    page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`);
  });

  it('follows at once and takes it back when the service refuses', async () => {
    const page = await open({ ...GRACE, followerCount: 999 });
    page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`);
    await page.click('Follow');
    expect(page.counts()).toEqual(['1K followers', '0 following']);
    expect(page.button('Following')?.disabled).toBe(true);
    await page.answer(page.backend.expectOne({ method: 'POST', url: `${API}/follows/${GRACE.userId}` }), {
      success: false,
    });
    expect(page.counts()).toEqual(['999 followers', '0 following']);
    expect(page.button('Follow')?.disabled).toBe(false);
  });

  it('hides Message from someone who blocks the viewer but keeps follow and block', async () => {
    const page = await open(GRACE);
    await page.answer(page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`), {
      success: true,
      isBlocked: false,
      isBlockedBy: true,
    });
    expect(page.button('Message')).toBeUndefined();
    expect(page.button('Follow')).toBeDefined();
    expect(page.button('Block user')).toBeDefined();
  });

  it('opens a conversation through the shell and blocks only after asking', async () => {
    const page = await open(GRACE);
    await page.answer(page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`), { success: true });
    await page.click('Block user');
    expect(page.text('[role="alertdialog"] .message')).toBe(
      'Are you sure you want to block Grace Hopper? They will no longer be able to send you messages. ' +
        'You can unblock them from your profile settings.',
    );
    page.backend.expectNone(`${API}/blocks/${GRACE.userId}`);
    await page.click('Block');
    await page.answer(page.backend.expectOne({ method: 'POST', url: `${API}/blocks/${GRACE.userId}` }), {
      success: true,
    });
    await page.click('Unblock user');
    await page.answer(page.backend.expectOne({ method: 'DELETE', url: `${API}/blocks/${GRACE.userId}` }), {
      success: true,
    });
    expect(page.button('Block user')).toBeDefined();

    await page.click('Message');
    expect(TestBed.inject(Router).url).toBe(`/app?dmUserId=${GRACE.userId}`);
  });

  it('reports the person as a user, without a community, and says why when the report fails', async () => {
    const page = await open(GRACE);
    page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`);
    await page.click('Report user');
    const dialog = () => page.root().querySelector('app-report-dialog')!;
    dialog().querySelector<HTMLInputElement>('input[value="harassment"]')!.click();
    const details = dialog().querySelector<HTMLTextAreaElement>('textarea')!;
    details.value = 'Keeps messaging after I asked to stop';
    details.dispatchEvent(new Event('input'));
    dialog()
      .querySelector('form')!
      .dispatchEvent(new Event('submit', { cancelable: true }));
    await page.settle();
    const sent = page.backend.expectOne({ method: 'POST', url: `${API}/reports` });
    expect(sent.request.body).toEqual({
      contentType: 'user',
      contentId: GRACE.userId,
      reason: 'harassment',
      details: 'Keeps messaging after I asked to stop',
    });
    await page.answer(sent, { message: 'Too many reports.' }, 429);
    expect(dialog().querySelector('[role="alert"]')?.textContent).toBe('Too many reports.');
    dialog()
      .querySelector('form')!
      .dispatchEvent(new Event('submit', { cancelable: true }));
    await page.settle();
    await page.answer(page.backend.expectOne({ method: 'POST', url: `${API}/reports` }), {
      success: true,
      message: 'Thank you. Our team will review your report.',
    });
    expect(page.root().querySelector('app-report-dialog')).toBeNull();
    expect(page.text('.notice')).toBe('Thank you. Our team will review your report.');
  });

  it('opens the web site and links only through the host bridge, and never a script address', async () => {
    const page = await open({ ...GRACE, gitHubHandle: 'grace', linkedInUrl: 'javascript:alert(1)' });
    const opened = vi.spyOn(TestBed.inject(DesktopBridgeService), 'openUrl').mockImplementation(() => undefined);
    const website = page.root().querySelector<HTMLAnchorElement>('.details a')!;
    expect(website.textContent?.trim()).toBe('harbour.example.org');
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    website.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(opened).toHaveBeenCalledWith('https://www.harbour.example.org/');
    expect([...page.root().querySelectorAll('.links a')].map((link) => link.getAttribute('href'))).toEqual([
      'https://github.com/grace',
    ]);
  });

  it('lists ten communities until asked for all', async () => {
    const communities = Array.from({ length: 12 }, (_, index) => ({
      id: `c-${index}`,
      name: `Club ${index}`,
      slug: `club-${index}`,
    }));
    const page = await open({ ...GRACE, communities }, null);
    page.backend.expectNone(`${API}/blocks/${GRACE.userId}/status`);
    expect(page.button('Follow')).toBeUndefined();
    expect(page.root().querySelectorAll('.communities li')).toHaveLength(10);
    await page.click('Show All (12)');
    expect(page.root().querySelectorAll('.communities li')).toHaveLength(12);
    expect(page.button('Show Less')).toBeDefined();
  });

  it.each([
    [{ success: false, message: 'Profile not found.' }, 404, 'Profile not found.'],
    [{ success: false }, 200, 'User not found'],
    [{}, 500, 'Failed to load profile'],
  ])('shows the failure %j (%i) under "User not found"', async (body, status, shown) => {
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([{ path: 'user/:userId', component: UserProfilePage }]),
      ],
    });
    const harness = await RouterTestingHarness.create(`/user/${GRACE.userId}`);
    TestBed.inject(HttpTestingController)
      .expectOne(`${API}/public/profiles/by-id/${GRACE.userId}`)
      .flush(body, { status, statusText: 'Error' });
    await harness.fixture.whenStable();
    const panel = harness.routeNativeElement!.querySelector('.error-panel')!;
    expect(panel.querySelector('h1')?.textContent).toBe('User not found');
    expect(panel.querySelector('p')?.textContent).toBe(shown);
  });

  it('shows status posts with a link to each, and opens two comments, then five more, with new ones on top', async () => {
    const post = {
      id: '33333333-3333-4333-8333-333333333333',
      author: { userId: GRACE.userId, displayName: 'Grace Hopper' },
      content: 'Seven sharp at the lighthouse',
      commentCount: 9,
      createdAt: new Date(Date.now() - 40 * 24 * 3600 * 1000).toISOString(),
    };
    const page = await open({ ...GRACE, statusPosts: { posts: [post], totalCount: 1 } });
    page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`);
    const card = () => page.root().querySelector('app-profile-status-card')!;
    expect(card().querySelector('a.time')?.getAttribute('href')).toBe(`/app/status/${post.id}`);
    expect(card().querySelector('a.time')?.textContent?.trim()).not.toMatch(/\d{4}/);
    const comment = (id: string, content: string) => ({
      id,
      content,
      author: { userId: VIEWER.id, displayName: 'Ada' },
      createdAt: new Date().toISOString(),
    });
    const comments = `${API}/status-posts/${post.id}/comments`;

    await page.click('Comment');
    const first = page.backend.expectOne((request) => request.url === comments);
    expect(first.request.params.get('pageSize')).toBe('2');
    await page.answer(first, { success: true, comments: [comment('a', 'One'), comment('b', 'Two')], totalCount: 9 });
    await page.click('View more comments');
    const more = page.backend.expectOne((request) => request.url === comments);
    expect([more.request.params.get('page'), more.request.params.get('pageSize')]).toEqual(['1', '7']);
    await page.answer(more, { success: true, comments: [comment('a', 'One'), comment('b', 'Two')], totalCount: 9 });

    const field = card().querySelector<HTMLInputElement>('.new-comment input')!;
    field.value = 'Count me in';
    field.dispatchEvent(new Event('input'));
    card()
      .querySelector('form')!
      .dispatchEvent(new Event('submit', { cancelable: true }));
    await page.settle();
    const sent = page.backend.expectOne({ method: 'POST', url: comments });
    expect(sent.request.body).toEqual({ content: 'Count me in' });
    await page.answer(sent, { success: true, data: comment('c', 'Count me in') });
    expect([...card().querySelectorAll('.comment-text')].map((node) => node.textContent)).toEqual([
      'Count me in',
      'One',
      'Two',
    ]);
    expect(card().querySelector('.stat')?.textContent?.trim()).toBe('10 comments');
  });

  it('loads further status posts when the end of the list comes near, for signed-in viewers only', async () => {
    const reached: (() => void)[] = [];
    vi.stubGlobal(
      'IntersectionObserver',
      class {
        constructor(private readonly callback: (entries: { isIntersecting: boolean }[]) => void) {}
        observe() {
          reached.push(() => this.callback([{ isIntersecting: true }]));
        }
        disconnect() {}
      },
    );
    const post = (index: number) => ({
      id: `${index}`.padStart(8, '0') + '-3333-4333-8333-333333333333',
      author: { userId: GRACE.userId },
      content: `Post ${index}`,
      createdAt: new Date().toISOString(),
    });
    const first = Array.from({ length: 10 }, (_, index) => post(index));
    try {
      const visitor = await open({ ...GRACE, statusPosts: { posts: first, totalCount: 12 } }, null);
      expect(reached).toHaveLength(0);
      visitor.backend.verify();
      TestBed.resetTestingModule();

      const page = await open({ ...GRACE, statusPosts: { posts: first, totalCount: 12 } });
      page.backend.expectOne(`${API}/blocks/${GRACE.userId}/status`);
      expect(page.root().querySelector('[appScrollSentinel]')).not.toBeNull();
      reached.at(-1)!();
      await page.settle();
      const next = page.backend.expectOne((request) => request.url === `${API}/status-posts/user/${GRACE.userId}`);
      expect([next.request.params.get('page'), next.request.params.get('pageSize')]).toEqual(['2', '10']);
      await page.answer(next, { success: true, posts: [post(10), post(11)], totalCount: 12 });
      expect(page.root().querySelectorAll('app-profile-status-card')).toHaveLength(12);
      expect(page.root().querySelector('[appScrollSentinel]')).toBeNull();
    } finally {
      vi.unstubAllGlobals();
    }
  });

  describe('own profile', () => {
    const OWN: PublicProfile = { ...GRACE, userId: VIEWER.id, username: 'ada', displayName: 'Ada', bio: 'Engines' };

    it('saves only the bio, keeps the editor open when the request fails, and stores what the service confirms', async () => {
      const page = await open(OWN, VIEWER, '/u/ada');
      page.backend.expectNone(`${API}/blocks/${VIEWER.id}/status`);
      expect(page.root().querySelector('a[href="/app/profile"]')?.textContent?.trim()).toBe('Edit Profile');
      await page.click('Edit bio');
      const editor = page.root().querySelector<HTMLTextAreaElement>('#bio-editor')!;
      editor.value = ' Difference engines ';
      editor.dispatchEvent(new Event('input'));
      await page.click('Save');
      const failed = page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` });
      expect(failed.request.body).toEqual({ bio: 'Difference engines' });
      failed.error(new ProgressEvent('error'));
      await page.settle();
      expect(page.text('.hero [role="alert"]')).toBe('Failed to save bio');
      expect(page.root().querySelector('#bio-editor')).not.toBeNull();

      await page.click('Save');
      await page.answer(page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` }), {
        success: true,
        user: { ...VIEWER, bio: 'Difference engines' },
      });
      expect(page.root().querySelector('#bio-editor')).toBeNull();
      expect(page.text('.bio')).toBe('Difference engines');
      expect(TestBed.inject(AuthService).user()?.bio).toBe('Difference engines');
    });

    it('sends changed details only, a cleared one as "", and refuses an address that is not a web one', async () => {
      const page = await open({ ...OWN, location: 'London' }, VIEWER, '/u/ada');
      await page.click('Edit details');
      const type = (id: string, text: string) => {
        const field = page.root().querySelector<HTMLInputElement>(`#detail-${id}`)!;
        field.value = text;
        field.dispatchEvent(new Event('input'));
      };
      type('linkedInUrl', 'linkedin.com/in/ada');
      await page.click('Save');
      expect(page.text('.hero [role="alert"]')).toBe(
        'LinkedIn must be a web address starting with http:// or https://.',
      );
      page.backend.expectNone({ method: 'PUT', url: `${API}/user/profile` });

      type('linkedInUrl', '');
      type('website', '');
      type('gitHubHandle', 'ada-l');
      await page.click('Save');
      const save = page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` });
      expect(save.request.body).toEqual({ website: '', gitHubHandle: 'ada-l' });
      await page.answer(save, { success: true, user: VIEWER });
      expect(page.root().querySelector('.details a')).toBeNull();
      expect(page.text('.details')).toContain('London');
    });

    it('applies a picked colour with only the colour', async () => {
      const page = await open(OWN, VIEWER, '/u/ada');
      await page.click('Change color');
      await page.click('#eb459e');
      await page.click('Apply Color');
      const save = page.backend.expectOne({ method: 'PUT', url: `${API}/user/profile` });
      expect(save.request.body).toEqual({ profileColor: '#eb459e' });
      await page.answer(save, { success: false, message: 'Nope' });
      expect(page.text('.hero [role="alert"]')).toBe('Nope');
    });
  });
});
