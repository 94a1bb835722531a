import { MessageMention } from '../../../api/records/chat';
import { MessageToken, hasText, parseMessageBody, tokenizeMessage } from './message-tokens';

const MENTIONS: MessageMention[] = [
  { name: 'Ada Lovelace', userId: 'user-ada' },
  { name: 'Grace', userId: 'user-grace' },
];

const text = (value: string): MessageToken => ({ kind: 'text', text: value });
const link = (address: string): MessageToken => ({ kind: 'link', text: address, href: address });
const mention = (value: string, userId: string | null): MessageToken => ({ kind: 'mention', text: value, userId });

describe('tokenizeMessage', () => {
  it.each<[string, string, MessageToken[]]>([
    [
      'trailing ")." and ","',
      'see (https://x.com/a). and https://x.com/b, ok',
      [text('see ('), link('https://x.com/a'), text('). and '), link('https://x.com/b'), text(', ok')],
    ],
    [
      'closing quote, bracket and angle',
      `"https://x.com/q?a=1&b=2" [http://x.com/y] <https://x.com>`,
      [
        text('"'),
        link('https://x.com/q?a=1&b=2'),
        text('" ['),
        link('http://x.com/y'),
        text('] <'),
        link('https://x.com'),
        text('>'),
      ],
    ],
    ['upper-case scheme', 'HTTPS://X.COM/Path!?', [link('HTTPS://X.COM/Path'), text('!?')]],
    ['mailto', 'write to mailto:ada@example.com.', [text('write to '), link('mailto:ada@example.com'), text('.')]],
    ['bare scheme', 'https:// and mailto:.', [text('https:// and mailto:.')]],
    ['script scheme', 'javascript:alert(1)', [text('javascript:alert(1)')]],
    [
      'data, vbscript and file',
      'data:text/html,x vbscript:x file:///etc/passwd',
      [text('data:text/html,x vbscript:x file:///etc/passwd')],
    ],
    ['markup', '<img src=x onerror=alert(1)>', [text('<img src=x onerror=alert(1)>')]],
    ['markup around an address', '<a href="https://x.com">', [text('<a href="'), link('https://x.com'), text('">')]],
  ])('cuts addresses: %s', (_, message, tokens) => {
    expect(tokenizeMessage(message, MENTIONS)).toEqual(tokens);
  });

  it.each<[string, string, MessageToken[]]>([
    ['known full name', 'hi @Ada Lovelace!', [text('hi '), mention('@Ada Lovelace', 'user-ada'), text('!')]],
    ['full name in another case', '@ada lovelace', [text('@ada lovelace')]],
    ['known name, capitals differ', '@ADA LOVELACE', [mention('@ADA LOVELACE', 'user-ada')]],
    ['known one word before a capitalised word', '@Grace Thanks', [mention('@Grace', 'user-grace'), text(' Thanks')]],
    ['unknown two words', '@Alan Turing hi', [mention('@Alan Turing', null), text(' hi')]],
    ['unknown one word', '@Alan, hi', [mention('@Alan', null), text(', hi')]],
    ['apostrophe and hyphen', "@Dara O'Brien-Smith", [mention("@Dara O'Brien-Smith", null)]],
    [
      'next to addresses',
      '@Grace https://x.com @Ada Lovelace',
      [
        mention('@Grace', 'user-grace'),
        text(' '),
        link('https://x.com'),
        text(' '),
        mention('@Ada Lovelace', 'user-ada'),
      ],
    ],
    ['inside an address', 'https://x.com/@Grace/post', [link('https://x.com/@Grace/post')]],
    ['host of an e-mail address', 'ada@Example.com', [text('ada@Example.com')]],
  ])('finds mentions: %s', (_, message, tokens) => {
    expect(tokenizeMessage(message, MENTIONS)).toEqual(tokens);
  });
});

describe('parseMessageBody', () => {
  it('reads a card and tokenises the text after it', () => {
    const card = { title: 'Build', color: '#0a0', fields: [{ label: 'Status', value: 'green' }] };
    expect(parseMessageBody(`[card]${JSON.stringify(card)}[/card]Done by\n@Grace`, MENTIONS)).toEqual({
      card,
      tokens: [text('Done by\n'), mention('@Grace', 'user-grace')],
    });
  });

  it.each<[string, object, object]>([
    [
      'numbers as text, others left out',
      {
        title: 7,
        color: 'red',
        fields: [{ label: 'Runs', value: 3 }, { label: 'Bad', value: { x: 1 } }, 'loose', null],
      },
      { title: '7', color: '#5865f2', fields: [{ label: 'Runs', value: '3' }] },
    ],
    ['missing members', {}, { title: '', color: '#5865f2', fields: [] }],
    ['colour that is not a hex colour', { color: '#12345g' }, { title: '', color: '#5865f2', fields: [] }],
    [
      'fields that are not a list',
      { title: null, color: '#ABCDEF12', fields: { label: 'a' } },
      {
        title: '',
        color: '#ABCDEF12',
        fields: [],
      },
    ],
  ])('checks every member of a card: %s', (_, json, card) => {
    expect(parseMessageBody(`[card]${JSON.stringify(json)}[/card]`).card).toEqual(card);
  });

  it.each([
    ['[card]{"title": [/card]rest'],
    ['[card]"just text"[/card]'],
    ['[card][1,2][/card]'],
    ['before [card]{}[/card]'],
  ])('treats %j as plain text', (message) => {
    expect(parseMessageBody(message)).toEqual({ tokens: [text(message)] });
  });
});

describe('hasText', () => {
  it.each([
    ['\u200B', false],
    ['', false],
    [' \u200B\n', false],
    ['hi', true],
    ['\u200Bhi', true],
  ])('%j has text: %s', (content, expected) => {
    expect(hasText(content)).toBe(expected);
  });
});
