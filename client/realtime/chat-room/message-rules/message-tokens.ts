import { MessageMention } from '../../../api/records/chat';

/**
 * How a message's text is cut into pieces the room view draws with bindings. The view never
 * hands message text to innerHTML: every piece is bound as text, so a member's "<img onerror>"
 * shows as those characters, and only the addresses found here become links.
 */

/** A piece of a message's text. */
export type MessageToken =
  /** Plain text. */
  | { readonly kind: 'text'; readonly text: string }
  /** An http, https or mailto address; `href` is what the link opens, always through the host bridge's browser opener. */
  | { readonly kind: 'link'; readonly text: string; readonly href: string }
  /** "@" and a name; `userId` is set when the message's mentions name that person. */
  | { readonly kind: 'mention'; readonly text: string; readonly userId: string | null };

/** One labelled value of a card. */
export interface CardField {
  readonly label: string;
  readonly value: string;
}

/** A card message's head, drawn as a box with a coloured edge above the rest of the text. */
export interface MessageCard {
  readonly title: string;
  /** The edge colour, always a "#" hex colour. */
  readonly color: string;
  readonly fields: readonly CardField[];
}

/** A message's text, ready to draw. */
export interface MessageBody {
  readonly card?: MessageCard;
  readonly tokens: readonly MessageToken[];
}

/** Edge colour of a card whose own colour is missing or not a hex colour. */
export const DEFAULT_CARD_COLOR = '#5865f2';

/** What an attachment-only message carries as its text. */
export const NO_TEXT = '\u200B';

// Only these schemes become links: "javascript:", "data:" and the like stay text, whatever the
// message says. An address ends where the text around it usually closes it.
const ADDRESS = /(?:https?:\/\/|mailto:)[^\s<>"')\]]*/gi;
// Punctuation that closes the sentence rather than the address.
const TRAILING_PUNCTUATION = /[.,;:!?)]+$/;
// Cutting the punctuation may leave a bare or broken scheme ("mailto:" loses its colon).
const LINKABLE = /^(?:https?:\/\/|mailto:)./i;
// Not after a letter or digit, so that the host of an e-mail address is not taken for a person.
const MENTION = /(?<![\p{L}\p{N}])@(\p{Lu}[\p{L}'-]*)(?: (\p{Lu}[\p{L}'-]*))?/gu;
const CARD = /^\[card\]([\s\S]*?)\[\/card\]([\s\S]*)$/;
const HEX_COLOR = /^#[0-9a-f]{3,8}$/i;

/** True when a message has text to show; the zero-width space alone stands for none. */
export function hasText(content: string | null | undefined): boolean {
  return (content ?? '').replaceAll(NO_TEXT, '').trim() !== '';
}

/** A message's text with its card, when it starts with one, and the pieces of the rest. */
export function parseMessageBody(text: string, mentions: readonly MessageMention[] = []): MessageBody {
  const parts = CARD.exec(text);
  if (parts) {
    const card = parseCard(parts[1]);
    if (card) return { card, tokens: tokenizeMessage(parts[2], mentions) };
  }
  return { tokens: tokenizeMessage(text, mentions) };
}

/** The message's text cut into plain text, links and mentions, in order. */
export function tokenizeMessage(text: string, mentions: readonly MessageMention[] = []): MessageToken[] {
  const tokens: MessageToken[] = [];
  let done = 0;
  for (const match of text.matchAll(ADDRESS)) {
    const address = match[0].replace(TRAILING_PUNCTUATION, '');
    if (!LINKABLE.test(address)) continue;
    addMentions(tokens, text.slice(done, match.index), mentions);
    tokens.push({ kind: 'link', text: address, href: address });
    done = match.index + address.length;
  }
  addMentions(tokens, text.slice(done), mentions);
  return tokens;
}

// Mentions are looked for only here, in the text between addresses: an "@" inside an address
// belongs to the address.
function addMentions(tokens: MessageToken[], text: string, mentions: readonly MessageMention[]): void {
  let done = 0;
  for (const match of text.matchAll(MENTION)) {
    const [whole, first, second] = match;
    const mention = resolveMention(whole, first, second, mentions);
    addText(tokens, text.slice(done, match.index));
    tokens.push(mention);
    done = match.index + mention.text.length;
  }
  addText(tokens, text.slice(done));
}

// Two capitalised words may be a full name or a one-word mention followed by an ordinary word
// ("@Ada Thanks"); the message's mentions decide, and the longer form wins when neither is known.
function resolveMention(
  whole: string,
  first: string,
  second: string | undefined,
  mentions: readonly MessageMention[],
): MessageToken {
  const full = second === undefined ? undefined : userIdOf(`${first} ${second}`, mentions);
  if (full) return { kind: 'mention', text: whole, userId: full };
  const short = userIdOf(first, mentions);
  if (short) return { kind: 'mention', text: `@${first}`, userId: short };
  return { kind: 'mention', text: whole, userId: null };
}

function userIdOf(name: string, mentions: readonly MessageMention[]): string | undefined {
  const wanted = name.toLowerCase();
  return mentions.find((mention) => mention.name.trim().toLowerCase() === wanted)?.userId;
}

// Adjacent text is joined so that the view draws one text node for it.
function addText(tokens: MessageToken[], text: string): void {
  if (text === '') return;
  const last = tokens.at(-1);
  if (last?.kind === 'text') tokens[tokens.length - 1] = { kind: 'text', text: last.text + text };
  else tokens.push({ kind: 'text', text });
}

// Cards are written by other members and bots, so every member of the JSON is checked: numbers
// are shown as text, anything else that is not text is left out.
function parseCard(json: string): MessageCard | null {
  let raw: unknown;
  try {
    raw = JSON.parse(json);
  } catch {
    return null;
  }
  if (!isRecord(raw)) return null;
  const color = typeof raw['color'] === 'string' && HEX_COLOR.test(raw['color']) ? raw['color'] : DEFAULT_CARD_COLOR;
  const fields = Array.isArray(raw['fields']) ? raw['fields'].flatMap(cardField) : [];
  return { title: cardText(raw['title']) ?? '', color, fields };
}

function cardField(raw: unknown): CardField[] {
  if (!isRecord(raw)) return [];
  const label = cardText(raw['label']);
  const value = cardText(raw['value']);
  return label === null || value === null ? [] : [{ label, value }];
}

function cardText(value: unknown): string | null {
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  return null;
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}
