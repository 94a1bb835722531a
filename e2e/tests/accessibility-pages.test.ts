import { after, before, describe, it } from 'node:test';
import assert from 'node:assert/strict';
import type { Page } from 'playwright-core';
import { serveClient } from '../support/static-server.ts';
import { startService } from '../support/service.ts';
import { stopAll } from '../support/processes.ts';
import { accountServiceArgs, getJson, signInDemo } from '../support/accounts.ts';
import { sendJson } from '../support/demo-world.ts';
import type { Session } from '../support/accounts.ts';
import { openBrowser } from '../support/browser.ts';
import { openMemberBrowser } from '../support/member-browser.ts';
import { readRouteTable, routeAddress, seriousViolations } from '../support/accessibility.ts';
import type { TableRoute } from '../support/accessibility.ts';

const WAIT_MS = 15_000;
const THEMES = ['dark', 'light'] as const;
type Theme = (typeof THEMES)[number];

// Where the visitor's theme comes from before anyone signs in: the community default's key.
const VISITOR_THEME_KEY = '__cvh_cd_theme';

interface Community {
  id: string;
  name: string;
  userRole?: number;
}

/** Ids from the demo world for every route parameter of the table. */
async function demoValues(serviceUrl: string, owner: Session): Promise<Record<string, string>> {
  const mine = await getJson<{ communities: Community[] }>(serviceUrl, '/community/mine', owner.token);
  const administered = mine.communities.find((c) => (c.userRole ?? 0) >= 2);
  if (!administered) throw new Error('the demo owner administers no community');
  const feed = await getJson<{ posts: { id: string }[] }>(
    serviceUrl,
    `/community/${administered.id}/posts/feed`,
    owner.token,
  );
  const post = feed.posts[0];
  if (!post) throw new Error(`no post in ${administered.name}`);
  const status = await sendJson<{ data: { id: string } }>(serviceUrl, 'POST', '/status-posts', owner.token, {
    content: 'Checking every page with a screen reader in mind.',
  });
  const content = await learningAndMediaValues(serviceUrl, owner, administered.id);
  const profile = await getJson<{ user: { username?: string } }>(serviceUrl, '/user/profile', owner.token);
  if (!profile.user.username) throw new Error('the demo owner has no user name');
  return {
    'community/:id': administered.id,
    ':postId': post.id,
    'status/:id': status.data.id,
    ':username': profile.user.username,
    ':userId': owner.user.id,
    ...content,
  };
}

interface Named {
  id: string;
}

/**
 * Ids of a course, lesson, event, folder, album, library video and podcast episode of the
 * community. The demo world has no library video (there is no video file to serve), so one is
 * listed here, waiting for its upload.
 */
async function learningAndMediaValues(
  serviceUrl: string,
  owner: Session,
  communityId: string,
): Promise<Record<string, string>> {
  const first = <T>(list: readonly T[] | undefined, what: string): T => {
    if (!list?.[0]) throw new Error(`the demo community has no ${what}`);
    return list[0];
  };
  const { community: home } = await getJson<{
    community: {
      slug: string;
      courses: Named[];
      events: Named[];
      fileFolders: Named[];
      photoAlbums: Named[];
      podcastCategories: Named[];
    };
  }>(serviceUrl, `/community/${communityId}/home`, owner.token);
  const course = first(home.courses, 'course');
  const { course: outline } = await getJson<{ course: { lessons: Named[]; lessonGroups: { lessons: Named[] }[] } }>(
    serviceUrl,
    `/community/${communityId}/courses/${course.id}/view`,
    owner.token,
  );
  const lesson = first([...outline.lessonGroups.flatMap((group) => group.lessons), ...outline.lessons], 'lesson');
  const podcast = first(home.podcastCategories, 'podcast');
  const { category: show } = await getJson<{ category: { episodes: Named[] } }>(
    serviceUrl,
    `/community/${communityId}/podcast-library/${podcast.id}/view`,
    owner.token,
  );
  const library = await sendJson<{ category: Named }>(
    serviceUrl,
    'POST',
    `/community/${communityId}/video-library`,
    owner.token,
    { name: 'Workshop recordings', description: 'Sessions from the workshop day.', isFree: true, planIds: [] },
  );
  const video = await sendJson<{ video: Named }>(
    serviceUrl,
    'POST',
    `/community/${communityId}/video-library/${library.category.id}/videos`,
    owner.token,
    { title: 'Setting the first differences', description: 'The crank, turned slowly.' },
  );
  return {
    ':slug': home.slug,
    ':courseId': course.id,
    ':lessonId': lesson.id,
    ':eventId': first(home.events, 'event').id,
    ':folderId': first(home.fileFolders, 'folder').id,
    ':albumId': first(home.photoAlbums, 'album').id,
    ':videoId': video.video.id,
    ':episodeId': first(show.episodes, 'podcast episode').id,
  };
}

/** Opens an address and waits until the page has settled: its requests answered, its view drawn. */
async function visit(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.waitForLoadState('networkidle', { timeout: WAIT_MS }).catch(() => undefined);
  await page.waitForTimeout(250);
}

async function shownTheme(page: Page): Promise<Theme> {
  return page.evaluate(() => (document.documentElement.dataset['theme'] === 'light' ? 'light' : 'dark'));
}

/**
 * Visits each route in both themes and gathers every critical or serious violation, each line
 * naming the theme, the address and the rule with its elements. A page that sends the visit
 * elsewhere is a fault of the walk's data and is reported too.
 */
async function walk(
  page: Page,
  clientUrl: string,
  routes: readonly TableRoute[],
  values: Record<string, string>,
  setTheme: (theme: Theme) => Promise<void>,
): Promise<string[]> {
  const problems: string[] = [];
  for (const theme of THEMES) {
    await setTheme(theme);
    for (const route of routes) {
      const address = routeAddress(route.path, values);
      await visit(page, clientUrl + address);
      const landed = new URL(page.url()).pathname;
      if (landed !== address) {
        problems.push(`${theme} ${address}: sent to ${landed}`);
        continue;
      }
      const shown = await shownTheme(page);
      if (shown !== theme) problems.push(`${theme} ${address}: shown in the ${shown} theme`);
      for (const violation of await seriousViolations(page)) problems.push(`${theme} ${address}: ${violation}`);
    }
  }
  return problems;
}

describe('every built page passes the accessibility check', () => {
  const table = readRouteTable();
  // Placeholders show only their title; each leaves this list when its page is built.
  const built = table.filter((route) => !route.placeholder && !route.operator);
  let clientUrl: string;
  let serviceUrl: string;
  let closeClient: () => void;
  let owner: Session;
  let values: Record<string, string>;

  before(async () => {
    const client = await serveClient();
    clientUrl = client.url;
    closeClient = () => client.server.close();
    serviceUrl = (await startService({ args: ['--seed-demo', ...accountServiceArgs(clientUrl, [clientUrl])] })).url;
    owner = await signInDemo(serviceUrl, 'ada@example.com');
    values = await demoValues(serviceUrl, owner);
  });

  after(async () => {
    closeClient?.();
    await stopAll();
  });

  it('reads the signed-out and signed-in pages from the route table', () => {
    const paths = built.map((route) => route.path);
    for (const expected of ['login', 'register', 'onboarding', 'app/explore', 'app/profile', 'u/:username']) {
      assert.ok(paths.includes(expected), `${expected} missing from ${paths.join(', ')}`);
    }
    assert.ok(!paths.includes('privacy'), 'a placeholder page is walked');
  });

  it('signed-out pages, dark and light', async () => {
    const { context, page } = await openBrowser(serviceUrl);
    try {
      const routes = built.filter((route) => !route.signedIn);
      const problems = await walk(page, clientUrl, routes, values, async (theme) => {
        await page.goto(clientUrl + '/login');
        await page.evaluate(([key, value]) => localStorage.setItem(key!, value!), [VISITOR_THEME_KEY, theme]);
      });
      assert.deepEqual(problems, []);
    } finally {
      await context.close();
    }
  });

  it('signed-in pages, dark and light', async () => {
    const member = await openMemberBrowser(serviceUrl, clientUrl, 'ada@example.com');
    try {
      const routes = built.filter((route) => route.signedIn);
      const problems = await walk(member.page, clientUrl, routes, values, async (theme) => {
        await sendJson(serviceUrl, 'PUT', '/user/profile', owner.token, { themePreference: theme });
      });
      assert.deepEqual(problems, []);
    } finally {
      await member.context.close();
    }
  });
});
