import { PageHarness } from '../../foundation/testing/page-harness';
import { click, control, guid, openPage, reply, storedImage, texts } from '../testing/media-page-testing';
import { PodcastPlayerPage } from './podcast-player-page';
import { barPercent, jumped, seekTarget, volumeLevel } from './player-rules';

const [C, E] = [1, 2].map(guid);
const view = `/community/${C}/podcast-library/episodes/${E}/view`;
const episode = {
  id: E,
  title: 'Pilot',
  description: 'Where it starts',
  audioUrl: 'https://cdn.example/pilot.mp3',
  coverImageUrl: null,
  categoryCoverImageUrl: storedImage('talks.png'),
};

type Page = PageHarness<PodcastPlayerPage>;

async function opened(shown: object = episode): Promise<{ page: Page; audio: HTMLAudioElement }> {
  const page = await openPage(PodcastPlayerPage, { id: C, episodeId: E });
  expect(page.text('[role="status"]')).toBe('Loading episode...');
  await reply(page, view, { success: true, episode: shown });
  return { page, audio: page.element.querySelector('audio')! };
}

/** Gives the audio element a length and position, as a loaded file would, and tells the page. */
async function loaded(page: Page, audio: HTMLAudioElement, duration: number, position: number): Promise<void> {
  Object.defineProperty(audio, 'duration', { value: duration, configurable: true });
  audio.currentTime = position;
  audio.dispatchEvent(new Event('loadedmetadata'));
  await page.settle();
}

describe('player rules', () => {
  it.each([
    [10, -15, 300, 0],
    [100, -15, 300, 85],
    [290, 15, 300, 300],
    [20, 15, Number.NaN, 35],
  ])('jumps from %s by %s within %s to %s', (from, by, duration, to) => {
    expect(jumped(from, by, duration)).toBe(to);
  });

  it.each([
    [0.25, 200, 50],
    [1.4, 200, 200],
    [0.5, 0, null],
    [0.5, Number.NaN, null],
  ])('seeks a click at %s of %s seconds to %s', (fraction, duration, target) => {
    expect(seekTarget(fraction, duration)).toBe(target);
  });

  it.each([
    [true, 1, 'muted'],
    [false, 0, 'muted'],
    [false, 0.45, 'low'],
    [false, 0.5, 'full'],
  ])('shows muted %s at volume %s as %s', (muted, volume, level) => {
    expect(volumeLevel(muted, volume)).toBe(level);
  });

  it('draws no bar share while the length is unknown', () => {
    expect([barPercent(30, 0), barPercent(30, 120), barPercent(200, 120)]).toEqual([0, 25, 100]);
  });
});

describe('PodcastPlayerPage', () => {
  it('plays the episode with the podcast cover and follows the audio element', async () => {
    const { page, audio } = await opened();
    expect(page.text('h1')).toBe('Pilot');
    expect(audio.getAttribute('src')).toBe(episode.audioUrl);
    expect(audio.hidden).toBe(true);
    expect(page.element.querySelector('.cover img')!.getAttribute('src')).toBe(episode.categoryCoverImageUrl);
    expect(texts(page, '.times')).toEqual(['0:00 0:00']);

    await loaded(page, audio, 754.4, 10);
    expect(texts(page, '.times')).toEqual(['0:10 12:34']);
    await click(page, control(page, 'Rewind 15 seconds'));
    expect(audio.currentTime).toBe(0);
    expect(texts(page, '.times')).toEqual(['0:00 12:34']);
    audio.currentTime = 750;
    await click(page, control(page, 'Forward 15 seconds'));
    expect(audio.currentTime).toBe(754.4);

    audio.dispatchEvent(new Event('play'));
    await page.settle();
    expect(control(page, 'Pause')).toBeDefined();
    expect(page.element.querySelector('.now-playing')).not.toBeNull();
    audio.dispatchEvent(new Event('ended'));
    await page.settle();
    expect(control(page, 'Play')).toBeDefined();
  });

  it('mutes at volume 0 and toggles muting without touching the volume', async () => {
    const { page, audio } = await opened();
    const slider = page.element.querySelector<HTMLInputElement>('input[aria-label="Volume"]')!;
    slider.value = '0.3';
    slider.dispatchEvent(new Event('input'));
    await page.settle();
    expect([audio.volume, audio.muted]).toEqual([0.3, false]);
    await click(page, control(page, 'Mute'));
    expect([audio.volume, audio.muted]).toEqual([0.3, true]);
    await click(page, control(page, 'Unmute'));
    slider.value = '0';
    slider.dispatchEvent(new Event('input'));
    await page.settle();
    expect([audio.volume, audio.muted]).toEqual([0, true]);
    expect(control(page, 'Unmute')).toBeDefined();
  });

  it('seeks by keys on the progress bar only once the length is known', async () => {
    const { page, audio } = await opened();
    const bar = page.element.querySelector<HTMLElement>('[role="slider"]')!;
    bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight' }));
    expect(audio.currentTime).toBe(0);
    await loaded(page, audio, 100, 20);
    bar.dispatchEvent(new KeyboardEvent('keydown', { key: 'ArrowRight' }));
    await page.settle();
    expect(audio.currentTime).toBe(25);
    expect(bar.getAttribute('aria-valuetext')).toBe('0:25 of 1:40');
  });

  it('plays nothing from an address that is not a web address', async () => {
    const { page } = await opened({ ...episode, audioUrl: 'javascript:alert(1)', muxPlaybackId: null });
    expect(page.element.querySelector('audio')).toBeNull();
    expect(control(page, 'Play')!.hasAttribute('disabled')).toBe(true);
  });

  it.each([
    [{ success: false, message: 'Upgrade to listen' }, 200, 'upgrade'],
    [{ success: false, message: 'Gone' }, 200, 'Gone'],
    [{ success: false }, 200, 'Episode not found'],
    [{}, 400, 'upgrade'],
    [{}, 403, 'upgrade'],
    [{ message: 'Broken' }, 500, 'Failed to load episode'],
  ])('turns %j (status %i) into %j', async (body, status, outcome) => {
    const page = await openPage(PodcastPlayerPage, { id: C, episodeId: E });
    await reply(page, view, body, status);
    if (outcome === 'upgrade') expect(page.router.url).toBe(`/app/community/${C}/upgrade`);
    else {
      expect(page.text('h1')).toBe(outcome);
      await click(page, control(page, 'Back to Podcasts'));
      expect(page.router.url).toBe(`/app/community/${C}?tab=podcasts`);
    }
  });
});
