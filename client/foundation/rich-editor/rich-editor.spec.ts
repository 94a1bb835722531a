import { RichEditorHarness } from './testing/rich-editor-harness';
import { typeText } from './testing/editor-harness';

const ALL_TOOLTIPS = (mod: string) => [
  `Undo (${mod}Z)`,
  `Redo (${mod}Y)`,
  `Bold (${mod}B)`,
  `Italic (${mod}I)`,
  `Underline (${mod}U)`,
  'Strikethrough',
  'Superscript',
  'Subscript',
  'Text Color',
  'Highlight',
  'Heading 2',
  'Heading 3',
  'Align Left',
  'Align Center',
  'Align Right',
  'Justify',
  'Bullet List',
  'Numbered List',
  'Task List',
  'Quote',
  'Code Block',
  'Divider',
  'Insert Table',
  'Link',
  'Insert Image',
  'Embed YouTube Video',
  'Fullscreen',
];

describe('RichEditor', () => {
  afterEach(() => vi.restoreAllMocks());

  describe('content', () => {
    it('hands on the whole HTML after every edit, and an empty string for an empty document', async () => {
      const page = await RichEditorHarness.open({ content: '<p>Hi</p>' });
      page.editor.commands.focus('end');
      typeText(page.editor, '!');
      page.editor.commands.selectAll();
      page.editor.commands.deleteSelection();
      expect(page.changes).toEqual(['<p>Hi!</p>', '']);
    });

    it('takes a new content input without emitting, and leaves the document alone when it is the same', async () => {
      const page = await RichEditorHarness.open({ content: '<p>one</p>' });
      page.fixture.componentRef.setInput('content', '<p>two</p>');
      await page.settle();
      expect(page.editor.getHTML()).toBe('<p>two</p>');

      page.editor.commands.setTextSelection(2);
      page.fixture.componentRef.setInput('content', '<p>two</p>');
      page.fixture.componentInstance.setContent('<p>two</p>');
      await page.settle();
      expect(page.editor.state.selection.from).toBe(2);

      page.fixture.componentInstance.setContent('<h2>three</h2>');
      expect(page.editor.getHTML()).toBe('<h2>three</h2>');
      expect(page.changes).toEqual([]);
    });

    it('counts words and characters in the footer', async () => {
      const page = await RichEditorHarness.open({ content: '<p>Hello there</p><p>again</p>' });
      expect(page.query('.rich-editor-counts')!.textContent).toBe('3 words · 16 chars');
      expect(page.query('.rich-editor-hint')!.textContent).toBe('Type / for commands');
    });

    it('shows the placeholder in the empty editor', async () => {
      const page = await RichEditorHarness.open();
      expect(page.query('.ProseMirror p')!.getAttribute('data-placeholder')).toBe(
        'Type "/" for commands, or start writing...',
      );
    });

    it.each([
      ['an editable', false],
      ['a read-only', true],
    ])('never follows a link clicked in %s editor', async (_case, disabled) => {
      const page = await RichEditorHarness.open({ content: '<p><a href="https://example.com">x</a></p>', disabled });
      const link = page.query('.ProseMirror a')!;
      const clicks = ['click', 'auxclick'].map(
        (type) => new MouseEvent(type, { bubbles: true, cancelable: true, button: type === 'click' ? 0 : 1 }),
      );
      clicks.forEach((click) => link.dispatchEvent(click));
      expect(clicks.map((click) => click.defaultPrevented)).toEqual([true, true]);
    });

    it('is read-only, with every tool off, when created disabled', async () => {
      const page = await RichEditorHarness.open({ content: '<p>x</p>', disabled: true });
      expect(page.query('.ProseMirror')!.getAttribute('contenteditable')).toBe('false');
      const tools = page
        .all<HTMLButtonElement>('app-editor-toolbar button')
        .filter((button) => button.title !== 'Fullscreen');
      expect(tools.every((button) => button.disabled)).toBe(true);
    });
  });

  describe('toolbar', () => {
    it.each([
      ['Linux', 'Linux x86_64', 'Ctrl+'],
      ['macOS', 'MacIntel', '⌘'],
    ])('names every button in order, with the %s shortcut key', async (_system, platform, mod) => {
      vi.spyOn(navigator, 'platform', 'get').mockReturnValue(platform);
      const page = await RichEditorHarness.open();
      expect(page.all<HTMLButtonElement>('app-editor-toolbar button').map((button) => button.title)).toEqual(
        ALL_TOOLTIPS(mod),
      );
      expect(page.query('app-editor-toolbar')!.getAttribute('role')).toBe('toolbar');
    });

    it('leaves out the task, image and video buttons when those parts are off', async () => {
      const page = await RichEditorHarness.open({ enableImages: false, enableTasks: false, enableEmbeds: false });
      const titles = page.all<HTMLButtonElement>('app-editor-toolbar button').map((button) => button.title);
      expect(ALL_TOOLTIPS('Ctrl+').filter((title) => !titles.includes(title))).toEqual([
        'Task List',
        'Insert Image',
        'Embed YouTube Video',
      ]);
    });

    it('is one tab stop whose arrow keys move along the buttons, skipping disabled ones', async () => {
      const page = await RichEditorHarness.open({ content: '<p>x</p>' });
      const stops = () => page.all('app-editor-toolbar [data-roving]').filter((node) => node.tabIndex === 0);
      expect(stops().map((node) => node.title)).toEqual(['Bold (Ctrl+B)']);
      const bold = page.tool('Bold (Ctrl+B)');
      bold.focus();
      await page.key(bold, 'ArrowRight');
      expect(document.activeElement).toBe(page.tool('Italic (Ctrl+I)'));
      await page.key(document.activeElement as HTMLElement, 'ArrowLeft');
      await page.key(document.activeElement as HTMLElement, 'ArrowLeft');
      expect(document.activeElement).toBe(page.tool('Fullscreen'));
      expect(stops().map((node) => node.title)).toEqual(['Fullscreen']);
    });

    it('never takes the focus from the text on a mouse press, and marks the formats where the cursor is', async () => {
      const page = await RichEditorHarness.open({ content: '<p><strong>bold</strong> plain</p>' });
      const bold = page.tool('Bold (Ctrl+B)');
      const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true });
      bold.dispatchEvent(press);
      expect(press.defaultPrevented).toBe(true);

      page.editor.commands.setTextSelection(3);
      await page.settle();
      expect(bold.getAttribute('aria-pressed')).toBe('true');
      page.editor.commands.setTextSelection(8);
      await page.settle();
      expect(bold.getAttribute('aria-pressed')).toBe('false');
      expect(page.tool('Undo (Ctrl+Z)').disabled).toBe(true);
    });

    it('opens one colour panel at a time, applies a swatch and closes', async () => {
      const page = await RichEditorHarness.open({ content: '<p>word</p>' });
      page.editor.commands.selectAll();
      await page.click(page.tool('Text Color'));
      expect(page.query('app-colour-panel .panel-title')!.textContent).toBe('Text Color');
      expect(page.all('app-colour-panel button').map((button) => button.title)).toEqual([
        'Default',
        'Gray',
        'Red',
        'Orange',
        'Yellow',
        'Green',
        'Blue',
        'Purple',
        'Pink',
      ]);
      await page.click(page.tool('Highlight'));
      expect(page.all('app-colour-panel').map((panel) => panel.dataset['kind'])).toEqual(['highlight']);
      expect(page.all('app-colour-panel button').map((button) => button.title)).toEqual([
        'None',
        'Yellow',
        'Green',
        'Blue',
        'Pink',
        'Orange',
        'Purple',
      ]);
      await page.click('app-colour-panel button[title="Green"]');
      expect(page.query('app-colour-panel')).toBeNull();
      expect(page.editor.getHTML()).toContain('<mark data-color="#bbf7d0"');
      // The engine gives the text its focus back a frame later; the next step must come after it.
      await vi.waitFor(() => expect(page.editor.isFocused).toBe(true));

      await page.click(page.tool('Text Color'));
      await page.key(page.query('app-colour-panel button')!, 'Escape');
      expect(page.query('app-colour-panel')).toBeNull();
      expect(document.activeElement).toBe(page.tool('Text Color'));
    });

    it('shows the table bar only while the cursor is in a table', async () => {
      const page = await RichEditorHarness.open({ content: '<p>x</p>' });
      expect(page.query('app-table-bar')).toBeNull();
      await page.click(page.tool('Insert Table'));
      expect(page.all('app-table-bar button').map((button) => `${button.textContent!.trim()}|${button.title}`)).toEqual(
        [
          '+ Col ←|Add column before',
          '+ Col →|Add column after',
          '– Col|Delete column',
          '+ Row ↑|Add row before',
          '+ Row ↓|Add row after',
          '– Row|Delete row',
          'Delete Table|Delete table',
        ],
      );
      await page.click('app-table-bar button[title="Delete table"]');
      expect(page.query('app-table-bar')).toBeNull();
    });

    it('puts the frame in full-screen and back, and follows the browser leaving it', async () => {
      let fullscreenElement: Element | null = null;
      Object.defineProperty(document, 'fullscreenElement', { configurable: true, get: () => fullscreenElement });
      Object.defineProperty(HTMLElement.prototype, 'requestFullscreen', {
        configurable: true,
        value(this: HTMLElement) {
          fullscreenElement = this;
          return Promise.resolve();
        },
      });
      onTestFinished(() => {
        delete (document as { fullscreenElement?: unknown }).fullscreenElement;
        delete (HTMLElement.prototype as { requestFullscreen?: unknown }).requestFullscreen;
      });
      const page = await RichEditorHarness.open();
      const frame = page.query('.rich-editor-frame')!;
      await page.click(page.tool('Fullscreen'));
      expect(frame.classList).toContain('fullscreen');
      expect(page.tool('Exit Fullscreen').getAttribute('aria-pressed')).toBe('true');

      fullscreenElement = null;
      document.dispatchEvent(new Event('fullscreenchange'));
      await page.settle();
      expect(frame.classList).not.toContain('fullscreen');
      expect(page.tool('Fullscreen')).toBeTruthy();
    });
  });

  describe('bubble menus', () => {
    // The menus follow the selection after a short pause.
    const shown = (page: RichEditorHarness) =>
      page.all('.rich-editor-content .editor-bubble').map((bubble) => bubble.getAttribute('aria-label'));

    it('shows the text menu over selected text and the image menu over a selected image', async () => {
      const page = await RichEditorHarness.open({
        content: '<p>some text</p><img src="https://cdn.example.com/a.png">',
      });
      page.editor.chain().focus().setTextSelection({ from: 1, to: 5 }).run();
      await page.until(() => shown(page).length > 0);
      expect(shown(page)).toEqual(['Text formatting']);
      expect(page.all('.rich-editor-content app-text-bubble button').map((button) => button.title)).toEqual([
        'Bold',
        'Italic',
        'Underline',
        'Strike',
        'Link',
        'Gray text',
        'Red text',
        'Orange text',
        'Yellow text',
        'Green text',
        'Blue text',
        'Purple text',
        'Pink text',
      ]);
      await page.click('app-text-bubble button[title="Red text"]');
      expect(page.editor.getHTML()).toContain('<span style="color: rgb(239, 68, 68);">some</span>');

      page.editor.chain().focus().setNodeSelection(11).run();
      await page.until(() => shown(page).includes('Image') && shown(page).length === 1);
      expect(shown(page)).toEqual(['Image']);

      page.editor.chain().focus().setTextSelection(3).run();
      await page.until(() => shown(page).length === 0);
      expect(shown(page)).toEqual([]);
    });
  });
});
