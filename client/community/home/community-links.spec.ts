import { communityLinks } from './community-links';

describe('communityLinks', () => {
  it('builds every link in the About order, handles as https profile addresses', () => {
    const links = communityLinks({
      blueskyHandle: 'pixel.bsky.social',
      threadsHandle: 'pixel',
      gitHubHandle: 'pixel-guild',
      linkedInUrl: 'https://linkedin.com/company/pixel',
      twitchHandle: 'pixelguild',
      discordUrl: 'https://discord.gg/pixel',
      facebookUrl: 'https://facebook.com/pixel',
      tikTokHandle: '@pixel',
      instagramHandle: 'pixel',
      youTubeUrl: 'http://youtube.com/@pixel',
      twitterHandle: 'pixel',
    });
    expect(links.map((link) => link.title)).toEqual([
      'X / Twitter',
      'YouTube',
      'Instagram',
      'TikTok',
      'Facebook',
      'Discord',
      'Twitch',
      'LinkedIn',
      'GitHub',
      'Threads',
      'Bluesky',
    ]);
    expect(links.every((link) => link.address?.startsWith('https://') || link.address?.startsWith('http://'))).toBe(
      true,
    );
    expect(links[3].address).toBe('https://www.tiktok.com/@pixel');
  });

  it.each([
    ['a script address', { youTubeUrl: 'javascript:alert(1)' }],
    ['a file address', { discordUrl: 'file:///etc/passwd' }],
    ['an address without a scheme', { facebookUrl: 'facebook.com/pixel' }],
    ['a protocol-relative address', { linkedInUrl: '//evil.example' }],
  ])('shows %s as text, never as a link', (_case, fields) => {
    const [link] = communityLinks(fields);
    expect(link.address).toBeNull();
    expect(link.text).toBe(Object.values(fields)[0]);
  });

  it.each([
    [
      'a handle that tries to leave the profile path',
      { twitterHandle: '../../evil?x=1' },
      'https://x.com/..%2F..%2Fevil%3Fx%3D1',
    ],
    [
      'a handle that is an address',
      { gitHubHandle: 'javascript:alert(1)' },
      'https://github.com/javascript%3Aalert(1)',
    ],
  ])('keeps %s on the network', (_case, fields, address) => {
    expect(communityLinks(fields)[0].address).toBe(address);
  });

  it('leaves out fields that are empty, blank or only an at sign', () => {
    expect(communityLinks({ twitterHandle: '  ', youTubeUrl: '', instagramHandle: '@', discordUrl: null })).toEqual([]);
  });
});
