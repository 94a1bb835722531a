import { Editor } from '@tiptap/core';
import { EditorInput } from './editor-input';
import { markdownInline } from './markdown-inline';
import { markdownScore, markdownToHtml } from './markdown-paste';
import { makeEditor, paste } from './testing/editor-harness';

describe('the Markdown score', () => {
  it.each([
    ['plain words', 'Just a sentence.', 0],
    ['a heading', '# Title', 1],
    ['a heading of seven marks', '####### Title', 0],
    ['a heading without a space', '#hashtag', 0],
    ['bullets of each kind', '- a\n* b\n+ c', 3],
    ['numbered lines, indented', '  1. a\n  2. b', 2],
    ['a quote', '> said', 1],
    ['a fence pair', '```\ncode\n```', 4],
    ['rules', '---\n***\n___\n--', 3],
    ['bold, counted once', '**a** and **b**', 1],
    ['italic', 'an *idea* here', 1],
    ['strike-through', '~~gone~~', 1],
    ['inline code', 'run `make`', 1],
    ['a link', '[site](https://example.com)', 1],
    ['every inline mark', '**b** *i* ~~s~~ `c` [l](x.com)', 5],
    ['a heading and a bullet', '# Title\n- item', 2],
  ])('scores %s as %i', (_case, text, score) => {
    expect(markdownScore(text)).toBe(score);
  });
});

describe('the Markdown conversion', () => {
  it.each([
    ['headings by level', '# One\n### Three\n###### Six', '<h1>One</h1><h3>Three</h3><h6>Six</h6>'],
    ['a rule', 'a\n\n---\n\nb', '<p>a</p><hr><p>b</p>'],
    ['lines of a paragraph, joined', 'one\ntwo\n\nthree', '<p>one two</p><p>three</p>'],
    ['quote lines, joined by breaks', '> a\n>\n> b', '<blockquote><p>a<br><br>b</p></blockquote>'],
    ['a bullet list', '- a\n* b', '<ul><li><p>a</p></li><li><p>b</p></li></ul>'],
    ['a list over one blank line', '1. a\n\n2. b', '<ol><li><p>a</p></li><li><p>b</p></li></ol>'],
    ['lists of two kinds', '- a\n1. b', '<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol>'],
    ['a list ended by two blank lines', '- a\n\n\n- b', '<ul><li><p>a</p></li></ul><ul><li><p>b</p></li></ul>'],
    [
      'a code block, escaped and kept as it is',
      '```js\n  if (a < b) **x**\n```',
      '<pre><code>  if (a &lt; b) **x**</code></pre>',
    ],
    ['an unclosed code block', '```\nx', '<pre><code>x</code></pre>'],
  ])('converts %s', (_case, markdown, html) => {
    expect(markdownToHtml(markdown)).toBe(html);
  });

  const link = (href: string, text: string) =>
    `<a href="${href}" target="_blank" rel="noopener noreferrer">${text}</a>`;

  it.each([
    ['markup in the text', '<b>"it\'s" & co</b>', '&lt;b&gt;&quot;it&#39;s&quot; &amp; co&lt;/b&gt;'],
    [
      'marks',
      '***a*** **b** *c* ~~d~~ __e__',
      '<strong><em>a</em></strong> <strong>b</strong> <em>c</em> <s>d</s> <u>e</u>',
    ],
    ['code, whose content stays as it is', '`**not bold**`', '<code>**not bold**</code>'],
    ['a link', '[the *site*](https://example.com/a_b__c)', link('https://example.com/a_b__c', 'the <em>site</em>')],
    ['a link without a scheme', '[site](example.com)', link('https://example.com', 'site')],
    [
      'a link whose address has an ampersand',
      '[q](https://example.com/?a=1&b=2)',
      link('https://example.com/?a=1&amp;b=2', 'q'),
    ],
    ['a mail link', '[mail](mailto:ada@example.com)', link('mailto:ada@example.com', 'mail')],
    ['a script link, as its text', '[x](javascript:alert(1))', 'x)'],
    ['a script link in another case', '[x](JavaScript:alert`1`)', 'x'],
    ['a data link, as its text', '[x](data:text/html,hi)', 'x'],
    ['an ftp link, as its text', '[x](ftp://example.com/f)', 'x'],
  ])('converts inline %s', (_case, markdown, html) => {
    expect(markdownInline(markdown)).toBe(html);
  });
});

describe('pasting plain text', () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  function pasteInto(data: Record<string, string>, html = ''): string {
    editor = makeEditor(html, { select: 'end', extensions: [EditorInput] });
    paste(editor, data);
    return editor.getHTML();
  }

  it.each([
    ['a heading alone, as text', '# Title', '<p># Title</p>'],
    [
      'a heading and a bullet, as a heading and a list',
      '# Title\n- item',
      '<h2>Title</h2><ul><li><p>item</p></li></ul>',
    ],
    ['bold alone, as text', '**only** this', '<p>**only** this</p>'],
    ['a script link, as its text only', '**a** [x](javascript:alert(1))', '<p><strong>a</strong> x)</p>'],
    ['an ftp link, with no link', '**a** [x](ftp://example.com/f)', '<p><strong>a</strong> x</p>'],
    ['a low heading, at the lower stored level', '#### Four\n- a', '<h3>Four</h3><ul><li><p>a</p></li></ul>'],
  ])('pastes %s', (_case, text, stored) => {
    expect(pasteInto({ 'text/plain': text })).toBe(stored);
  });

  it('keeps the normal paste when HTML comes with the Markdown', () => {
    const stored = pasteInto({ 'text/plain': '# Title\n- item', 'text/html': '<p># Title</p><p>- item</p>' });
    expect(stored).toBe('<p># Title</p><p>- item</p>');
  });

  it('pastes Markdown into a code block as text', () => {
    expect(pasteInto({ 'text/plain': '# a\n- b' }, '<pre><code>x</code></pre>')).toBe(
      '<pre><code>x# a\n- b</code></pre>',
    );
  });
});
