import { HttpErrorResponse } from '@angular/common/http';
import { settings } from '../../foundation/settings/settings';
import { albumView, episodeView, folderFiles, videoView } from './load-outcome';
import { audioRenditionUrl, episodeAudioSrc, videoShareUrl, webAddress } from './media-links';
import { viewerRole } from './viewer-role';

const httpError = (status: number, message?: string) =>
  new HttpErrorResponse({ status, error: message === undefined ? null : { message } });

describe('media addresses', () => {
  it.each([
    ['https://example.com/feed.xml', 'https://example.com/feed.xml'],
    ['HTTP://example.com/a b', 'http://example.com/a%20b'],
    ['podcast://example.com/feed.xml', null],
    ['overcast://x-callback-url/add?url=https%3A%2F%2Fexample.com', null],
    ['javascript:alert(1)', null],
    ['file:///etc/passwd', null],
    ['/relative/file.pdf', null],
    ['', null],
    [null, null],
  ])('opens %j as %j', (address, opened) => {
    expect(webAddress(address)).toBe(opened);
  });

  it("shares a video at the public site, never at the window's own origin", () => {
    const shared = videoShareUrl('c 1', 'v/2');
    expect(shared).toBe(`${new URL(settings.publicSiteOrigin).origin}/app/community/c%201/videos/v%2F2`);
    expect(shared.startsWith(location.origin)).toBe(false);
  });

  it.each([
    [{ audioUrl: 'https://cdn.example/a.mp3', muxPlaybackId: 'abc' }, 'https://cdn.example/a.mp3'],
    [{ audioUrl: 'data:audio/mp3;base64,AAAA' }, null],
    [{ audioUrl: null, muxPlaybackId: 'abc_1' }, audioRenditionUrl('abc_1')],
    [{ muxPlaybackId: '../secret' }, null],
    [{}, null],
  ])('plays episode %j from %j', (episode, src) => {
    expect(episodeAudioSrc(episode)).toBe(src);
  });

  it('names the audio-only rendition after the playback id', () => {
    expect(audioRenditionUrl('abc_1')).toMatch(/\/videos\/abc_1\/audio\.m4a$/);
  });
});

describe('viewer role', () => {
  // Every other page numbers the role; names from older answers map onto the same numbers.
  it.each([
    [3, 3],
    [2, 2],
    [0, 0],
    [null, 0],
    [undefined, 0],
    [7, 0],
    [1.5, 0],
    ['Owner', 3],
    ['admin', 2],
    ['PaidMember', 1],
    ['Moderator', 0],
  ])('reads %j as %i', (value, role) => {
    expect(viewerRole(value)).toBe(role);
  });
});

describe('media page loads', () => {
  const item = { id: 'x' };
  it.each([
    ['a folder', folderFiles.answer({ success: true, item }), { kind: 'shown', item }],
    ['a refused folder', folderFiles.answer({ success: false, message: 'Nope' }), { kind: 'error', message: 'Nope' }],
    [
      'a bare refused folder',
      folderFiles.answer({ success: false }),
      { kind: 'error', message: 'Failed to load files' },
    ],
    ['an album refusal', albumView.answer({ success: false, message: 'Whatever' }), { kind: 'upgrade' }],
    ['a video refusal on access', videoView.answer({ success: false, message: 'No ACCESS' }), { kind: 'upgrade' }],
    [
      'another video refusal',
      videoView.answer({ success: false, message: 'Gone' }),
      { kind: 'error', message: 'Gone' },
    ],
    ['a bare video refusal', videoView.answer({ success: false }), { kind: 'error', message: 'Video not found' }],
    [
      'an episode upgrade refusal',
      episodeView.answer({ success: false, message: 'Upgrade to listen' }),
      { kind: 'upgrade' },
    ],
    ['a bare episode refusal', episodeView.answer({ success: false }), { kind: 'error', message: 'Episode not found' }],
  ])('shows %s as expected', (_, outcome, expected) => {
    expect(outcome).toEqual(expected);
  });

  it.each([
    ['folder 403', folderFiles.failure(httpError(403, 'x')), 'You do not have access to this folder'],
    ['folder 404', folderFiles.failure(httpError(404)), 'Folder not found'],
    ['folder 500', folderFiles.failure(httpError(500, 'Disk full')), 'Disk full'],
    ['folder 0', folderFiles.failure(httpError(0)), 'Failed to load files'],
    ['album 403', albumView.failure(httpError(403)), 'upgrade'],
    ['album upgrade message', albumView.failure(httpError(402, 'Please UPGRADE')), 'upgrade'],
    ['album access denied', albumView.failure(httpError(401, 'Access Denied')), 'upgrade'],
    ['album 500', albumView.failure(httpError(500)), 'Failed to load album'],
    ['video 403', videoView.failure(httpError(403)), 'upgrade'],
    ['video 500', videoView.failure(httpError(500, 'Broken')), 'Broken'],
    ['episode 400', episodeView.failure(httpError(400)), 'upgrade'],
    ['episode 403', episodeView.failure(httpError(403)), 'upgrade'],
    ['episode 500', episodeView.failure(httpError(500, 'Broken')), 'Failed to load episode'],
  ])('turns a %s failure into %j', (_, outcome, expected) => {
    expect(outcome.kind === 'error' ? outcome.message : outcome.kind).toBe(expected);
  });
});
