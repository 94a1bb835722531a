import { settings } from '../settings/settings';

/** How the pipeline treats a request's authentication. */
export type RequestClass = 'public-auth' | 'sign-out' | 'tolerant-read' | 'protected';

// Paths are compared segment by segment, and "*" stands for any one segment, so that a slug,
// a user name or a query can never make a request look like another kind of call.
const PUBLIC_AUTH: readonly string[][] = [
  ['auth', 'login'],
  ['auth', 'register'],
  ['auth', 'refresh'],
  ['auth', 'forgot-password'],
  ['auth', 'reset-password'],
];
const SIGN_OUT: readonly string[][] = [['auth', 'logout']];
// Feeds, the featured list, the podcast feed-token requests and the slug-based community home
// answer 401 for content a visitor may not see; that says nothing about the session.
const TOLERANT_PREFIXES: readonly string[][] = [
  ['feed'],
  ['community', '*', 'posts', 'feed'],
  ['community', '*', 'events', 'feed'],
  ['community', '*', 'podcast-library', 'feed-token'],
  ['community', 'slug', '*', 'home'],
];

/** Splits a request address into the segments of its path below the API base, without the query. */
export function apiSegments(url: string, apiUrl: string = settings.apiUrl): string[] {
  let path = url.split(/[?#]/, 1)[0] ?? '';
  const base = apiUrl.replace(/\/+$/, '');
  if (path.startsWith(base + '/') || path === base) path = path.slice(base.length);
  else {
    try {
      path = new URL(path, 'http://relative.invalid').pathname;
    } catch {
      // Keep the text as it is; it simply matches nothing.
    }
  }
  return path.split('/').filter((segment) => segment !== '');
}

/** Classifies a request by its API-relative path. */
export function classifyRequest(url: string, apiUrl: string = settings.apiUrl): RequestClass {
  const segments = apiSegments(url, apiUrl);
  if (PUBLIC_AUTH.some((pattern) => matchesExactly(segments, pattern))) return 'public-auth';
  if (SIGN_OUT.some((pattern) => matchesExactly(segments, pattern))) return 'sign-out';
  if (TOLERANT_PREFIXES.some((pattern) => startsWith(segments, pattern))) return 'tolerant-read';
  return 'protected';
}

function startsWith(segments: readonly string[], pattern: readonly string[]): boolean {
  return pattern.length <= segments.length && pattern.every((part, i) => part === '*' || part === segments[i]);
}

function matchesExactly(segments: readonly string[], pattern: readonly string[]): boolean {
  return segments.length === pattern.length && startsWith(segments, pattern);
}
