import { Editor } from '@tiptap/core';
import { linkTarget } from './link-rule';
import { LINK_REFUSED, linkPrompt } from './editor-prompts';
import { makeEditor, paste, typeText } from './testing/editor-harness';

const LINK = (href: string, text: string) => `<a target="_blank" rel="noopener noreferrer" href="${href}">${text}</a>`;

describe('the link rule', () => {
  it.each([
    ['example.com', 'https://example.com'],
    ['  example.com/a?b=c  ', 'https://example.com/a?b=c'],
    ['http://example.com', 'http://example.com'],
    ['HTTPS://Example.com/Path', 'HTTPS://Example.com/Path'],
    ['mailto:ada@example.com', 'mailto:ada@example.com'],
    ['MAILTO:ADA@EXAMPLE.COM', 'MAILTO:ADA@EXAMPLE.COM'],
    ['', null],
    ['   ', null],
    ['ftp://files.example.com/a', null],
    ['javascript:alert(1)', null],
    ['JavaScript:alert(1)', null],
    ['data:text/html,<script>alert(1)</script>', null],
    ['vbscript:msgbox', null],
    ['file:///etc/passwd', null],
    ['tel:+123', null],
    // A scheme-shaped start is a scheme, whatever follows it.
    ['localhost:8080', null],
    ['a b c', null],
  ])('takes %j as %j', (value, target) => {
    expect(linkTarget(value)).toBe(target);
  });
});

describe('the link prompt', () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  it.each([
    ['example.com', LINK('https://example.com', 'word')],
    ['mailto:ADA@EXAMPLE.COM', LINK('mailto:ADA@EXAMPLE.COM', 'word')],
  ])('links the selection to %j', (value, stored) => {
    editor = makeEditor('<p>word</p>', { select: 'all' });
    expect(linkPrompt(editor).confirm(value)).toBeNull();
    expect(editor.getHTML()).toBe(`<p>${stored}</p>`);
  });

  it.each(['ftp://example.com', 'javascript:alert(1)'])('refuses %j, says why and leaves the text alone', (value) => {
    editor = makeEditor('<p>word</p>', { select: 'all' });
    expect(linkPrompt(editor).confirm(value)).toBe(LINK_REFUSED);
    expect(editor.getHTML()).toBe('<p>word</p>');
  });

  it('writes the address as its own text when nothing is selected', () => {
    editor = makeEditor('<p>See</p>', { select: 'end' });
    linkPrompt(editor).confirm(' example.com ');
    expect(editor.getHTML()).toBe(`<p>See${LINK('https://example.com', 'example.com')}</p>`);
  });
});

// Typed, pasted and loaded links meet the same allow-list as the prompt.
describe('links that come in other ways', () => {
  let editor: Editor;
  afterEach(() => editor.destroy());

  it.each([
    ['<a href="example.com">x</a>', LINK('https://example.com', 'x')],
    [
      '<a href="https://example.com" target="_self" rel="opener" title="t" class="c">x</a>',
      LINK('https://example.com', 'x'),
    ],
    ['<a href="ftp://example.com">x</a>', 'x'],
    ['<a href="javascript:alert(1)">x</a>', 'x'],
    ['<a href="tel:+123">x</a>', 'x'],
    ['<a href="mailto:ada@example.com">x</a>', LINK('mailto:ada@example.com', 'x')],
  ])('loads %s as %s', (html, stored) => {
    editor = makeEditor(`<p>${html}</p>`);
    expect(editor.getHTML()).toBe(`<p>${stored}</p>`);
  });

  it.each([
    ['<p><a href="ftp://example.com">x</a></p>', '<p>x</p>'],
    ['<p><a href="https://example.com">x</a></p>', `<p>${LINK('https://example.com', 'x')}</p>`],
  ])('pastes the HTML %s as %s', (html, stored) => {
    editor = makeEditor('', { select: 'end' });
    paste(editor, { 'text/html': html, 'text/plain': 'x' });
    expect(editor.getHTML()).toBe(stored);
  });

  it.each([
    ['www.example.com ', `<p>${LINK('https://www.example.com', 'www.example.com')} </p>`],
    ['ftp://example.com ', '<p>ftp://example.com </p>'],
  ])('links typed %j only where the rule allows', (typed, stored) => {
    editor = makeEditor('', { select: 'end' });
    typeText(editor, typed);
    expect(editor.getHTML()).toBe(stored);
  });

  it.each([
    ['ftp://example.com', '<p>ftp://example.com</p>'],
    ['https://example.com', `<p>${LINK('https://example.com', 'word')}</p>`],
  ])('pastes the address %j onto a selection as %s', (address, stored) => {
    editor = makeEditor('<p>word</p>', { select: 'all' });
    paste(editor, { 'text/plain': address });
    expect(editor.getHTML()).toBe(stored);
  });

  it('links an allowed address inside pasted plain text, and not a refused one', () => {
    editor = makeEditor('', { select: 'end' });
    paste(editor, { 'text/plain': 'see https://example.com and ftp://example.com' });
    expect(editor.getHTML()).toBe(
      `<p>see ${LINK('https://example.com', 'https://example.com')} and ftp://example.com</p>`,
    );
  });
});
