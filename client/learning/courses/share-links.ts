import { settings } from '../../foundation/settings/settings';

/**
 * Where the share buttons send the user. The shared address must open for whoever reads the
 * post: inside the desktop host the page's own origin is the host's private scheme, so every
 * address is built on the public web site's origin instead.
 */

const X_COMPOSER = 'https://x.com/intent/post';
const LINKEDIN_SHARE = 'https://www.linkedin.com/sharing/share-offsite/';

/** The public web site's origin, or the address of one of its pages. */
export function publicAddress(path = ''): string {
  const origin = new URL(settings.publicSiteOrigin).origin;
  return path ? new URL(path, origin).href : origin;
}

/** The public address of a course page. */
export function publicCourseAddress(communityId: string, courseId: string): string {
  return publicAddress(`/app/community/${encodeURIComponent(communityId)}/course/${encodeURIComponent(courseId)}`);
}

/** What a finished course says when shared; the lesson page's celebration adds a cap. */
export function shareText(courseTitle: string, withCap = false): string {
  return `I just completed "${courseTitle}"!${withCap ? ' 🎓' : ''}`;
}

export function xShareAddress(text: string, url?: string): string {
  const query = new URLSearchParams({ text });
  if (url) query.set('url', url);
  return `${X_COMPOSER}?${query}`;
}

export function linkedInShareAddress(url: string): string {
  return `${LINKEDIN_SHARE}?${new URLSearchParams({ url })}`;
}
