import { press, typeText } from './testing/editor-harness';
import { RichEditorHarness } from './testing/rich-editor-harness';

describe('the slash menu', () => {
  async function typed(text: string, inputs: Record<string, unknown> = {}) {
    const page = await RichEditorHarness.open({ content: '<p></p>', ...inputs });
    page.editor.commands.focus('end');
    typeText(page.editor, text);
    await page.settle();
    await page.settle();
    const titles = () => page.all('.slash-entry .slash-title').map((node) => node.textContent);
    const selected = () => page.query('.slash-entry[aria-selected="true"] .slash-title')?.textContent;
    return { page, titles, selected };
  }

  it.each([
    ['/tab', {}, ['Table']],
    ['/list', {}, ['Bullet List', 'Numbered List', 'Task List']],
    ['/list', { enableTasks: false }, ['Bullet List', 'Numbered List']],
    [
      '/',
      { enableImages: false, enableEmbeds: false },
      [
        'Text',
        'Heading 2',
        'Heading 3',
        'Bullet List',
        'Numbered List',
        'Task List',
        'Quote',
        'Code Block',
        'Divider',
        'Table',
      ],
    ],
  ])('for %j shows %j', async (text, inputs, shown) => {
    const { titles } = await typed(text, inputs);
    expect(titles()).toEqual(shown);
  });

  it('opens only at the start of a block or after a space', async () => {
    const { titles } = await typed('and/or');
    expect(titles()).toEqual([]);
  });

  it('moves the highlight round with the arrows and runs the entry on Enter', async () => {
    const { page, selected } = await typed('/list');
    expect(selected()).toBe('Bullet List');
    press(page.editor, 'ArrowUp');
    await page.settle();
    expect(selected()).toBe('Task List');
    const text = page.query('.ProseMirror')!;
    expect(text.getAttribute('aria-activedescendant')).toBe(page.query('.slash-entry[aria-selected="true"]')!.id);
    expect(text.getAttribute('aria-controls')).toBe(page.query('.slash-menu')!.id);
    press(page.editor, 'ArrowDown');
    press(page.editor, 'ArrowDown');
    await page.settle();
    expect(selected()).toBe('Numbered List');
    press(page.editor, 'Enter');
    await page.settle();
    expect(page.query('.slash-menu')).toBeNull();
    expect(page.query('.ProseMirror')!.hasAttribute('aria-activedescendant')).toBe(false);
    expect(page.editor.getHTML()).toBe('<ol><li><p></p></li></ol>');
  });

  it('runs an entry on a mouse press', async () => {
    const { page } = await typed('/quo');
    page.query('.slash-entry')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true, cancelable: true }));
    await page.settle();
    expect(page.editor.getHTML()).toBe('<blockquote><p></p></blockquote>');
  });

  it('closes on Escape and leaves the typed text', async () => {
    const { page } = await typed('/ta');
    press(page.editor, 'Escape');
    await page.settle();
    expect(page.query('.slash-menu')).toBeNull();
    expect(page.editor.getHTML()).toBe('<p>/ta</p>');
  });
});
