import { click, control, guid, openPage, reply, storedImage, texts } from '../testing/media-page-testing';
import { AlbumGalleryPage } from './album-gallery-page';

const [C, A] = [1, 2].map(guid);
const view = `/community/${C}/photo-albums/${A}/view`;
const photo = (n: number, extra: object = {}) => ({
  id: guid(10 + n),
  fileUrl: storedImage(`p${n}.jpg`),
  fileName: `p${n}.jpg`,
  ...extra,
});

async function opened(photos: object[]) {
  const page = await openPage(AlbumGalleryPage, { id: C, albumId: A });
  expect(page.text('[role="status"]')).toBe('Loading album...');
  await reply(page, view, { success: true, album: { id: A, name: 'Trips', description: 'Far away', photos } });
  return page;
}

const key = (page: { element: HTMLElement }, name: string) =>
  page.element
    .querySelector('[role="dialog"]')!
    .dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true }));

describe('AlbumGalleryPage', () => {
  it('opens the lightbox at a photo and steps, captions and closes it by keys and backdrop', async () => {
    const page = await opened([photo(1, { title: 'Harbour', description: 'At dawn' }), photo(2), photo(3)]);
    expect(page.text('h1')).toBe('Trips');
    expect(texts(page, '.photo-title')).toEqual(['Harbour']);

    await click(page, control(page, 'Open p2.jpg'));
    expect(page.text('.counter')).toBe('2 of 3');
    expect(page.element.querySelector('.caption')).toBeNull();
    key(page, 'ArrowLeft');
    await page.settle();
    expect(page.text('.counter')).toBe('1 of 3');
    expect(texts(page, '.caption')).toEqual(['Harbour At dawn']);
    expect(control(page, 'Previous image')).toBeUndefined();
    key(page, 'Escape');
    await page.settle();
    expect(page.element.querySelector('[role="dialog"]')).toBeNull();

    await click(page, control(page, 'Open p3.jpg'));
    expect(control(page, 'Next image')).toBeUndefined();
    await click(page, page.element.querySelector<HTMLElement>('.backdrop')!);
    expect(page.element.querySelector('[role="dialog"]')).toBeNull();
  });

  it('says so when the album is empty', async () => {
    const page = await opened([]);
    expect(texts(page, '.empty-album')).toEqual(['No photos yet This album is empty.']);
  });

  it.each([
    [{ success: false, message: 'Nothing here' }, 200],
    [{}, 403],
    [{ message: 'Please upgrade your plan' }, 402],
    [{ message: 'ACCESS DENIED' }, 401],
  ])('offers the upgrade for %j (status %i)', async (body, status) => {
    const page = await openPage(AlbumGalleryPage, { id: C, albumId: A });
    await reply(page, view, body, status);
    expect(page.router.url).toBe(`/app/community/${C}/upgrade`);
  });

  it('shows other failures with a way back to the albums', async () => {
    const page = await openPage(AlbumGalleryPage, { id: C, albumId: A });
    await reply(page, view, {}, 500);
    expect(page.text('h1')).toBe('Failed to load album');
    await click(page, control(page, 'Back to Albums'));
    expect(page.router.url).toBe(`/app/community/${C}?tab=albums`);
  });
});
