import { adminPageTitle, communityIdOf, keepsRoomOpen, modesFromUrl } from './shell-routes';

describe('shell addresses', () => {
  it.each([
    ['/app', { homeSelected: true }],
    ['/app/explore?category=art', { homeSelected: true }],
    ['/app/my-communities', { homeSelected: true }],
    ['/app/community/c1', { communityHomeMode: true }],
    ['/app/community/c1/inbox', { communityHomeMode: true }],
    ['/app/admin/dashboard', { adminMode: true }],
    ['/app/admin/create-community', { adminMode: true, creatingCommunity: true }],
    ['/app/admin/content/new', { adminMode: true, editorMode: true }],
    ['/app/admin/content/edit/p1', { adminMode: true, editorMode: true }],
    ['/app/admin/content', { adminMode: true }],
    ['/app/profile', { profileMode: true }],
    ['/app/certificates', { profileMode: true }],
    ['/app/notifications', { notificationsMode: true }],
    ['/app/notifications/old', {}],
  ])('%s sets exactly its modes', (url, expected) => {
    const all = {
      adminMode: false,
      communityHomeMode: false,
      creatingCommunity: false,
      profileMode: false,
      notificationsMode: false,
      editorMode: false,
      homeSelected: false,
    };
    expect(modesFromUrl(url)).toEqual({ ...all, ...expected });
  });

  it.each([
    ['/app/admin/dashboard', 'Dashboard'],
    ['/app/admin/membership', 'Membership Tiers'],
    ['/app/admin/inbox?thread=t1', 'Support Inbox'],
    ['/app/admin/courses/lesson/edit/l1', 'Edit Lesson'],
    ['/app/admin/digital-products/edit/d1', 'Edit Product'],
    ['/app/admin/welcome-pages', 'Dashboard'],
  ])('the administration title of %s is %s', (url, title) => {
    expect(adminPageTitle(url)).toBe(title);
  });

  it.each([
    ['/app/community/c1', true],
    ['/app/community/c1?tab=posts', false],
    ['/app/community/c1?ref=x&tab=chat', false],
    ['/app/community/c1/inbox', false],
    ['/app', false],
  ])('a room stays open on %s: %s', (url, kept) => {
    expect(keepsRoomOpen(url)).toBe(kept);
  });

  it('reads the community of a community address', () => {
    expect(communityIdOf('/app/community/a%20b/post/1?x=1')).toBe('a b');
    expect(communityIdOf('/app/explore')).toBeNull();
  });
});
