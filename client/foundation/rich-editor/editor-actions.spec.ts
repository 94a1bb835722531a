import { Editor } from '@tiptap/core';
import { EditorAction, EditorHost, TOOLBAR, available } from './editor-actions';
import { applyColour } from './editor-colours';
import { ALL_FEATURES, EditorFeatures } from './editor-schema';
import { SLASH_COMMANDS, runSlashCommand, slashEntries } from './slash-commands';
import { TABLE_ACTIONS } from './table-bar';
import { makeEditor } from './testing/editor-harness';

const ACTIONS = new Map(
  [...TOOLBAR.filter((group) => group !== 'colours'), TABLE_ACTIONS].flat().map((action) => [action.id, action]),
);

function fakeHost(features: EditorFeatures = ALL_FEATURES): EditorHost {
  return { features, uploading: () => false, askForLink: vi.fn(), askForEmbed: vi.fn(), chooseImage: vi.fn() };
}

const TABLE_3X3 =
  '<table style="min-width: 75px;"><colgroup><col style="min-width: 25px;"><col style="min-width: 25px;"><col style="min-width: 25px;"></colgroup><tbody>' +
  '<tr><th><p></p></th><th><p></p></th><th><p></p></th></tr>' +
  '<tr><td><p></p></td><td><p></p></td><td><p></p></td></tr>'.repeat(2) +
  '</tbody></table>';
const TASK = (text: string) =>
  `<ul data-type="taskList"><li data-checked="false" data-type="taskItem"><label><input type="checkbox"><span></span></label><div><p>${text}</p></div></li></ul>`;

describe('the toolbar', () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  function run(id: string, html = '<p>text</p>', host = fakeHost(), select: 'all' | 'end' = 'all'): string {
    editor = makeEditor(html, { select });
    ACTIONS.get(id)!.run(editor, host);
    return editor.getHTML();
  }

  it.each([
    ['bold', '<p><strong>text</strong></p>'],
    ['italic', '<p><em>text</em></p>'],
    ['underline', '<p><u>text</u></p>'],
    ['strike', '<p><s>text</s></p>'],
    ['superscript', '<p><sup>text</sup></p>'],
    ['subscript', '<p><sub>text</sub></p>'],
    ['heading-2', '<h2>text</h2>'],
    ['heading-3', '<h3>text</h3>'],
    ['align-left', '<p style="text-align: left;">text</p>'],
    ['align-center', '<p style="text-align: center;">text</p>'],
    ['align-right', '<p style="text-align: right;">text</p>'],
    ['align-justify', '<p style="text-align: justify;">text</p>'],
    ['bullet-list', '<ul><li><p>text</p></li></ul>'],
    ['numbered-list', '<ol><li><p>text</p></li></ol>'],
    ['task-list', TASK('text')],
    ['quote', '<blockquote><p>text</p></blockquote>'],
    ['code-block', '<pre><code>text</code></pre>'],
  ])('stores %s on the selection as %s', (id, stored) => {
    expect(run(id)).toBe(stored);
  });

  it.each([
    ['bold', '<p><strong>text</strong></p>', 'all'],
    ['heading-2', '<h2>text</h2>', 'end'],
    ['bullet-list', '<ul><li><p>text</p></li></ul>', 'end'],
    ['quote', '<blockquote><p>text</p></blockquote>', 'end'],
    ['code-block', '<pre><code>text</code></pre>', 'end'],
  ] as const)('takes %s away again from %s', (id, html, select) => {
    expect(run(id, html, fakeHost(), select)).toBe('<p>text</p>');
  });

  it.each([
    ['divider', '<p>text</p><hr><p></p>'],
    ['table', `<p>text</p>${TABLE_3X3}`],
  ])('inserts %s after the text as %s', (id, stored) => {
    editor = makeEditor('<p>text</p>', { select: 'end' });
    ACTIONS.get(id)!.run(editor, fakeHost());
    expect(editor.getHTML()).toBe(stored);
  });

  it.each([
    ['text', '#ef4444', '<p>text</p>', '<p><span style="color: rgb(239, 68, 68);">text</span></p>'],
    ['text', null, '<p><span style="color: #3b82f6">text</span></p>', '<p>text</p>'],
    [
      'highlight',
      '#fef08a',
      '<p>text</p>',
      '<p><mark data-color="#fef08a" style="background-color: rgb(254, 240, 138); color: inherit;">text</mark></p>',
    ],
    ['highlight', null, '<p><mark data-color="#bbf7d0">text</mark></p>', '<p>text</p>'],
  ] as const)('gives the selection the %s colour %j', (kind, value, html, stored) => {
    editor = makeEditor(html, { select: 'all' });
    applyColour(editor, kind, value);
    expect(editor.getHTML()).toBe(stored);
  });

  it('undoes and redoes, and says when it cannot', () => {
    editor = makeEditor('<p>text</p>', { select: 'all' });
    const host = fakeHost();
    const [undo, redo] = [ACTIONS.get('undo')!, ACTIONS.get('redo')!];
    expect([undo.enabled!(editor, host), redo.enabled!(editor, host)]).toEqual([false, false]);
    ACTIONS.get('bold')!.run(editor, host);
    undo.run(editor, host);
    expect(editor.getHTML()).toBe('<p>text</p>');
    expect(redo.enabled!(editor, host)).toBe(true);
    redo.run(editor, host);
    expect(editor.getHTML()).toBe('<p><strong>text</strong></p>');
  });

  it('asks the component for a link, an image or a video, and takes a link away without asking', () => {
    const host = fakeHost();
    expect(run('link', '<p>text</p>', host)).toBe('<p>text</p>');
    run('image', '<p>text</p>', host);
    run('embed', '<p>text</p>', host);
    expect(
      [host.askForLink, host.chooseImage, host.askForEmbed].map((ask) => vi.mocked(ask).mock.calls.length),
    ).toEqual([1, 1, 1]);
    expect(run('link', '<p><a href="https://example.com">text</a></p>', host)).toBe('<p>text</p>');
    expect(host.askForLink).toHaveBeenCalledTimes(1);
  });

  it('leaves out the buttons of parts that are off', () => {
    const ids = (features: EditorFeatures) =>
      TOOLBAR.flatMap((group) => (group === 'colours' ? [] : available(group, features))).map(
        (action: EditorAction) => action.id,
      );
    expect(ids({ images: false, tasks: false, embeds: false })).not.toEqual(expect.arrayContaining(['image']));
    expect(ids(ALL_FEATURES).filter((id) => !ids({ images: false, tasks: false, embeds: false }).includes(id))).toEqual(
      ['task-list', 'image', 'embed'],
    );
  });
});

describe('the table bar', () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  const shape = () =>
    Array.from(editor.view.dom.querySelectorAll('tr')).map((row) => row.querySelectorAll('th, td').length);

  it.each([
    ['add-column-before', [4, 4, 4]],
    ['add-column-after', [4, 4, 4]],
    ['delete-column', [2, 2, 2]],
    ['add-row-before', [3, 3, 3, 3]],
    ['add-row-after', [3, 3, 3, 3]],
    ['delete-row', [3, 3]],
    ['delete-table', []],
  ])('%s leaves rows of %j cells', (id, cells) => {
    editor = makeEditor('<p>text</p>', { select: 'end' });
    ACTIONS.get('table')!.run(editor, fakeHost());
    ACTIONS.get(id)!.run(editor, fakeHost());
    expect(shape()).toEqual(cells);
  });
});

describe('the slash menu', () => {
  const titles = (query: string, features: EditorFeatures = ALL_FEATURES) =>
    slashEntries(query, features).map((entry) => entry.title);

  it.each([
    ['', ALL_FEATURES, SLASH_COMMANDS.slice(0, 10).map((entry) => entry.title)],
    ['tab', ALL_FEATURES, ['Table']],
    ['TAB', ALL_FEATURES, ['Table']],
    ['list', ALL_FEATURES, ['Bullet List', 'Numbered List', 'Task List']],
    ['list', { images: true, tasks: false, embeds: true }, ['Bullet List', 'Numbered List']],
    ['unordered', ALL_FEATURES, ['Bullet List']],
    ['upload', { images: false, tasks: true, embeds: true }, []],
    ['video', ALL_FEATURES, ['YouTube']],
    ['nothing like this', ALL_FEATURES, []],
  ])('for %j shows %j', (query, features, shown) => {
    expect(titles(query, features as EditorFeatures)).toEqual(shown);
  });

  it('shows every entry but the last two when nothing is typed and all parts are on', () => {
    expect(SLASH_COMMANDS.length).toBe(12);
    expect(titles('')).not.toContain('Image');
  });

  let editor: Editor;
  afterEach(() => editor?.destroy());

  it.each([
    ['Text', '<p>go</p>'],
    ['Heading 2', '<h2>go</h2>'],
    ['Heading 3', '<h3>go</h3>'],
    ['Bullet List', '<ul><li><p>go</p></li></ul>'],
    ['Numbered List', '<ol><li><p>go</p></li></ol>'],
    ['Task List', TASK('go')],
    ['Quote', '<blockquote><p>go</p></blockquote>'],
    ['Code Block', '<pre><code>go</code></pre>'],
    ['Divider', '<p>go</p><hr><p></p>'],
    ['Table', `<p>go</p>${TABLE_3X3}`],
  ])('%s replaces the typed command and stores %s', (title, stored) => {
    editor = makeEditor('<p>go /ta</p>', { select: 'end' });
    const end = editor.state.selection.from;
    runSlashCommand(
      editor,
      fakeHost(),
      { from: end - 4, to: end },
      SLASH_COMMANDS.find((entry) => entry.title === title)!,
    );
    expect(editor.getHTML()).toBe(stored);
  });
});
