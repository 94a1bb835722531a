import { RichEditorHarness } from './testing/rich-editor-harness';

describe('the link and video prompts', () => {
  async function openLinkPrompt(content = '<p>word</p>') {
    const page = await RichEditorHarness.open({ content });
    page.editor.commands.selectAll();
    await page.click(page.tool('Link'));
    const field = page.query<HTMLInputElement>('app-address-prompt input')!;
    const insert = page.all<HTMLButtonElement>('app-address-prompt button').find((b) => b.textContent === 'Insert')!;
    const enter = async (value: string) => {
      field.value = value;
      field.dispatchEvent(new Event('input'));
      await page.settle();
    };
    return { page, field, insert, enter };
  }

  it('asks for a link in a labelled dialog and makes it on Enter', async () => {
    const { page, field, insert, enter } = await openLinkPrompt();
    expect(page.query('[role="dialog"] label')!.textContent).toBe('Insert Link');
    expect(field.placeholder).toBe('https://example.com');
    expect(document.activeElement).toBe(field);
    await enter('   ');
    expect(insert.disabled).toBe(true);
    await enter(' example.com ');
    expect(insert.disabled).toBe(false);
    await page.key(field, 'Enter');
    expect(page.query('app-address-prompt')).toBeNull();
    expect(page.editor.getHTML()).toBe(
      '<p><a target="_blank" rel="noopener noreferrer" href="https://example.com">word</a></p>',
    );
  });

  it.each([
    ['Escape', async (page: RichEditorHarness) => page.key(page.query('app-address-prompt input')!, 'Escape')],
    ['Cancel', async (page: RichEditorHarness) => page.click(page.all('app-address-prompt button')[0]!)],
    [
      'a press on the backdrop',
      async (page: RichEditorHarness) => {
        page.query('.prompt-backdrop')!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
        await page.settle();
      },
    ],
  ])('cancels on %s and changes nothing', async (_how, cancel) => {
    const { page, enter } = await openLinkPrompt();
    await enter('example.com');
    await cancel(page);
    expect(page.query('app-address-prompt')).toBeNull();
    expect(page.editor.getHTML()).toBe('<p>word</p>');
  });

  it('keeps the prompt open and says why when the address may not be a link', async () => {
    const { page, field, enter } = await openLinkPrompt();
    await enter('ftp://example.com');
    await page.key(field, 'Enter');
    expect(page.query('[role="alert"]')!.textContent).toContain('web addresses');
    expect(field.getAttribute('aria-invalid')).toBe('true');
    expect(page.editor.getHTML()).toBe('<p>word</p>');
  });

  it('takes a link away without asking when the cursor is in one', async () => {
    const page = await RichEditorHarness.open({ content: '<p><a href="https://example.com">word</a></p>' });
    page.editor.commands.setTextSelection(3);
    await page.click(page.tool('Link'));
    expect(page.query('app-address-prompt')).toBeNull();
    expect(page.editor.getHTML()).toBe('<p>word</p>');
  });

  it.each([
    ['https://www.youtube.com/watch?v=dQw4w9WgXcQ&t=10', 'dQw4w9WgXcQ'],
    ['youtu.be/dQw4w9WgXcQ', 'dQw4w9WgXcQ'],
  ])('embeds the video of %j on the privacy-enhanced player', async (address, id) => {
    const page = await RichEditorHarness.open({ content: '<p>x</p>' });
    page.editor.commands.focus('end');
    await page.click(page.tool('Embed YouTube Video'));
    expect(page.query('[role="dialog"] label')!.textContent).toBe('YouTube URL');
    const field = page.query<HTMLInputElement>('app-address-prompt input')!;
    field.value = address;
    field.dispatchEvent(new Event('input'));
    await page.key(field, 'Enter');
    expect(page.editor.getHTML()).toBe(
      `<p>x</p><div data-youtube-video=""><iframe src="https://www.youtube-nocookie.com/embed/${id}" width="640" height="360" allowfullscreen="true"></iframe></div>`,
    );
  });
});
