import { Slice } from '@tiptap/pm/model';
import { NodeSelection } from '@tiptap/pm/state';
import { Observable, of, throwError } from 'rxjs';
import { settings } from '../settings/settings';
import { ImageUploadAnswer, ImageUploadFn, MAX_IMAGE_BYTES } from './image-upload';
import { paste } from './testing/editor-harness';
import { RichEditorHarness, fileOf } from './testing/rich-editor-harness';

const STORED = 'https://cdn.example.com/a.png';
const COMMUNITY = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const IMG = (attributes = '') => `<img src="${STORED}"${attributes}>`;

/** An upload that answers when the test says so. */
function pendingUpload() {
  let answer!: (value: ImageUploadAnswer | Error) => void;
  const upload = vi.fn<ImageUploadFn>(
    () =>
      new Promise<ImageUploadAnswer>((resolve, reject) => {
        answer = (value) => (value instanceof Error ? reject(value) : resolve(value));
      }),
  );
  return { upload, answer: (value: ImageUploadAnswer | Error) => answer(value) };
}

describe('images in the editor', () => {
  async function openWith(upload: ImageUploadFn, content = '<p>text</p>') {
    const page = await RichEditorHarness.open({ content, imageUploadFn: upload });
    page.editor.commands.focus('end');
    return page;
  }

  it('uploads the chosen file with the spinner on, then inserts it at the cursor', async () => {
    const { upload, answer } = pendingUpload();
    const page = await openWith(upload);
    await page.click(page.tool('Insert Image'));
    await page.choose(fileOf('image/png'));
    expect(upload).toHaveBeenCalledOnce();
    expect(page.tool('Insert Image').disabled).toBe(true);
    expect(page.tool('Insert Image').querySelector('.tool-spinner')).not.toBeNull();

    answer({ success: true, url: STORED });
    await page.settle();
    expect(page.editor.getHTML()).toBe(`<p>text</p>${IMG()}`);
    expect(page.uploading).toEqual([true, false]);
    expect(page.tool('Insert Image').disabled).toBe(false);
    expect(page.changes).toEqual([`<p>text</p>${IMG()}`]);
  });

  it.each([
    ['a refusal', { success: false, url: STORED } as ImageUploadAnswer],
    ['an answer without an address', { success: true } as ImageUploadAnswer],
    ['inline data instead of an address', { success: true, url: 'data:image/png;base64,AAAA' } as ImageUploadAnswer],
    ['a script address', { success: true, url: 'javascript:alert(1)' } as ImageUploadAnswer],
    ['a lost connection', new Error('offline')],
  ])('keeps the document as it was after %s, says so and clears the flag', async (_case, outcome) => {
    const { upload, answer } = pendingUpload();
    const page = await openWith(upload, '<h2>Title</h2><p>text</p>');
    await page.choose(fileOf('image/png'));
    answer(outcome);
    await page.settle();
    expect(page.editor.getHTML()).toBe('<h2>Title</h2><p>text</p>');
    expect(page.changes).toEqual([]);
    expect(page.uploading).toEqual([true, false]);
    expect(page.query('[role="status"]')!.textContent).toBe('The image could not be uploaded. Please try again.');
  });

  it('lets an upload that ends after the editor is closed go without a trace', async () => {
    const { upload, answer } = pendingUpload();
    const page = await openWith(upload);
    await page.choose(fileOf('image/png'));
    const warn = vi.spyOn(console, 'warn');
    const error = vi.spyOn(console, 'error');
    page.fixture.destroy();
    answer({ success: true, url: STORED });
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect([...warn.mock.calls, ...error.mock.calls]).toEqual([]);
    expect(page.uploading).toEqual([true]);
  });

  it.each([
    ['larger than 10 MiB', fileOf('image/png', MAX_IMAGE_BYTES + 1)],
    ['not an image', fileOf('application/pdf', 10, 'a.pdf')],
  ])('sends nothing for a file %s, and says what it takes', async (_case, file) => {
    const upload = vi.fn<ImageUploadFn>();
    const page = await openWith(upload);
    await page.choose(file);
    expect(upload).not.toHaveBeenCalled();
    expect(page.uploading).toEqual([]);
    expect(page.editor.getHTML()).toBe('<p>text</p>');
    expect(page.query('[role="status"]')!.textContent).toBe(
      'Images can be JPEG, PNG, GIF or WebP files of at most 10 MB.',
    );
  });

  it('takes a file of exactly 10 MiB', async () => {
    const upload = vi.fn<ImageUploadFn>(() => of({ success: true, url: STORED }));
    const page = await openWith(upload);
    await page.choose(fileOf('image/png', MAX_IMAGE_BYTES));
    expect(upload).toHaveBeenCalledOnce();
    expect(page.editor.getHTML()).toBe(`<p>text</p>${IMG()}`);
  });

  it('uploads the first image of a paste, and of a drop, instead of pasting it', async () => {
    const upload = vi.fn<ImageUploadFn>(() => of({ success: true, url: STORED }));
    const page = await openWith(upload);
    const image = fileOf('image/gif', 10, 'b.gif');
    paste(page.editor, { 'text/plain': 'ignored' }, [fileOf('text/plain', 10, 'a.txt'), image]);
    await page.settle();
    expect(upload).toHaveBeenLastCalledWith(image);

    // jsdom lays nothing out, so the engine finds no drop position; its drop handlers are asked directly.
    const drop = new Event('drop', { cancelable: true }) as DragEvent;
    Object.defineProperty(drop, 'dataTransfer', { value: { files: [fileOf('text/plain'), image] } });
    const { view } = page.editor;
    expect(view.someProp('handleDrop', (handle) => handle(view, drop, Slice.empty, false))).toBe(true);
    await page.settle();
    expect(upload).toHaveBeenCalledTimes(2);
    expect(drop.defaultPrevented).toBe(true);
    expect(page.editor.getHTML()).toBe(`<p>text</p>${IMG()}${IMG()}`);
  });

  it('leaves pasted images alone, and has no image button or menu entry, with images off', async () => {
    const upload = vi.fn<ImageUploadFn>();
    const page = await RichEditorHarness.open({ content: '<p>text</p>', imageUploadFn: upload, enableImages: false });
    paste(page.editor, { 'text/plain': '' }, [fileOf('image/png')]);
    await page.settle();
    expect(upload).not.toHaveBeenCalled();
    expect(page.all('app-editor-toolbar button').some((button) => button.title === 'Insert Image')).toBe(false);
  });

  it('uploads to the community through the API when no upload is given', async () => {
    const page = await RichEditorHarness.open({ content: '<p>text</p>', communityId: COMMUNITY });
    page.editor.commands.focus('end');
    const file = fileOf('image/webp', 10, 'c.webp');
    await page.choose(file);
    const request = page.backend.expectOne(`${settings.apiUrl}/community/${COMMUNITY}/posts/upload-image`);
    expect(request.request.method).toBe('POST');
    expect((request.request.body as FormData).get('file')).toBe(file);
    request.flush({ success: true, url: STORED });
    await page.settle();
    await page.settle();
    expect(page.editor.getHTML()).toBe(`<p>text</p>${IMG()}`);
  });
});

describe('a selected image', () => {
  async function selected(attributes = ' data-width="200px" style="width: 200px" data-height="100px"') {
    const upload = (): Observable<ImageUploadAnswer> => throwError(() => new Error('unused'));
    const page = await RichEditorHarness.open({ content: `<p>a</p>${IMG(attributes)}<p>b</p>`, imageUploadFn: upload });
    page.editor.commands.setNodeSelection(3);
    page.editor.view.focus();
    await page.settle();
    expect(page.editor.state.selection).toBeInstanceOf(NodeSelection);
    const view = page.query('app-resizable-image-view')!;
    return { page, view };
  }

  const stored = (page: RichEditorHarness) => page.editor.getHTML();

  it('shows four corner handles and resizes from a west corner, never below 40 px', async () => {
    const { page, view } = await selected();
    expect(
      Array.from(view.querySelectorAll<HTMLElement>('.resize-handle')).map((node) => node.dataset['corner']),
    ).toEqual(['nw', 'ne', 'sw', 'se']);
    const img = view.querySelector('img')!;
    vi.spyOn(img, 'getBoundingClientRect').mockReturnValue(new DOMRect(0, 0, 200, 100));
    const drag = async (corner: string, dx: number) => {
      const handle = view.querySelector<HTMLElement>(`[data-corner="${corner}"]`)!;
      handle.dispatchEvent(new MouseEvent('pointerdown', { bubbles: true, cancelable: true, clientX: 100 }));
      window.dispatchEvent(new MouseEvent('pointermove', { clientX: 100 + dx }));
      await page.settle();
      expect(view.style.width).toBe(`${Math.max(40, 200 - dx)}px`);
      window.dispatchEvent(new MouseEvent('pointerup', { clientX: 100 + dx }));
      await page.settle();
    };
    await drag('nw', 60);
    expect(stored(page)).toBe(
      `<p>a</p>${IMG(' data-width="140px" style="width: 140px; height: 70px;" data-height="70px"')}<p>b</p>`,
    );
    await drag('sw', 400);
    expect(stored(page)).toContain('data-width="40px" style="width: 40px; height: 20px;"');
  });

  it.each([
    [
      'Align Left',
      ' class="img-align-left" data-width="200px" style="width: 200px; height: 100px;" data-height="100px"',
    ],
    [
      'Full Width',
      ' class="img-align-full" data-width="200px" style="width: 200px; height: 100px;" data-height="100px"',
    ],
    ['50%', ' data-width="50%" style="width: 50%;"'],
  ])('stores what %s sets', async (title, attributes) => {
    const { page } = await selected();
    const button = page
      .all<HTMLButtonElement>('app-image-bubble button')
      .find((node) => node.textContent!.trim() === title || node.title === title)!;
    await page.click(button);
    expect(stored(page)).toBe(`<p>a</p>${IMG(attributes)}<p>b</p>`);
    expect(page.editor.state.selection).toBeInstanceOf(NodeSelection);
  });

  it.each([
    ['width', '300', '300', 'data-width="300px" style="width: 300px; height: 150px;" data-height="150px"'],
    ['height', '50', '50', 'data-width="100px" style="width: 100px; height: 50px;" data-height="50px"'],
    ['width', '39', '200', 'data-width="200px" style="width: 200px; height: 100px;" data-height="100px"'],
    ['height', '9', '100', 'data-width="200px" style="width: 200px; height: 100px;" data-height="100px"'],
  ])('takes a %s of %s typed into its field, which then shows %s', async (side, value, shown, attributes) => {
    const { page } = await selected();
    const field = page.query<HTMLInputElement>(`app-image-bubble input[data-side="${side}"]`)!;
    expect(field.getAttribute('aria-label')).toBe(side === 'width' ? 'Width (px)' : 'Height (px)');
    field.value = value;
    await page.key(field, 'Enter');
    expect(stored(page)).toBe(`<p>a</p>${IMG(` ${attributes}`)}<p>b</p>`);
    expect(field.value).toBe(shown);
  });

  it('is deleted from its menu', async () => {
    const { page } = await selected();
    await page.click('app-image-bubble [data-action="delete-image"]');
    expect(stored(page)).toBe('<p>a</p><p>b</p>');
  });
});
