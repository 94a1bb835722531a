import { settings } from '../../../foundation/settings/settings';
import { attachmentHref, imageSrc, playbackUrl } from './safe-addresses';

const ORIGIN = settings.apiUrl.replace(/\/api$/, '');
const HOST = new URL(ORIGIN).host;
const LOOK_ALIKE = new URL(ORIGIN);
LOOK_ALIKE.hostname += '.evil.com';

describe('safe addresses', () => {
  it.each([
    [`${ORIGIN}/uploads/report.pdf`, `${ORIGIN}/uploads/report.pdf`],
    [`${ORIGIN}/videos/clip.mp4`, `${ORIGIN}/videos/clip.mp4`],
    [`${ORIGIN}/uploads/a/../b.png`, `${ORIGIN}/uploads/b.png`],
    [`${ORIGIN}/uploads/../api/auth/login`, null],
    [`${ORIGIN}/uploads/%2e%2e/api/x`, null],
    [`${ORIGIN}/uploads\\..\\api\\x`, null],
    [`${ORIGIN}/uploadsx/a.png`, null],
    [`${ORIGIN}/api/uploads/a.png`, null],
    [`${LOOK_ALIKE.origin}/uploads/a.png`, null],
    [`http://${HOST}.evil.com/uploads/a.png`, null],
    [`https://evil.example/uploads/a.png`, null],
    [`//evil.example/uploads/a.png`, null],
    [`/uploads/a.png`, null],
    [`/uploads/../x`, null],
    [`${ORIGIN.replace('://', '://ada:pw@')}/uploads/a.png`, null],
    [`${ORIGIN.replace(/^https?/, 'ftp')}/uploads/a.png`, null],
    ['javascript:alert(1)//uploads/', null],
    ['data:image/png;base64,AAAA', null],
    ['', null],
    [null, null],
  ])('takes %j as %j', (url, expected) => {
    expect(attachmentHref(url)).toBe(expected);
    expect(imageSrc(url)).toBe(expected);
  });

  it.each([
    ['abc_DEF-123', `${ORIGIN}/videos/abc_DEF-123.mp4`],
    ['x'.repeat(128), `${ORIGIN}/videos/${'x'.repeat(128)}.mp4`],
    ['x'.repeat(129), null],
    ['../api', null],
    ['a/b', null],
    ['a%2Fb', null],
    ['', null],
    [null, null],
  ])('plays video %j from %j', (id, expected) => {
    expect(playbackUrl(id)).toBe(expected);
  });
});
