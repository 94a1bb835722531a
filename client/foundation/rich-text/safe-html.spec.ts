import { HOSTILE_CASES, STORED_POST } from './safe-html-cases';
import { safeHtml } from './safe-html';

/** What the cleaned nodes look like once they are in a document. */
function rendered(fragment: string | null | undefined): string {
  const box = document.createElement('div');
  box.append(safeHtml(fragment));
  return box.innerHTML;
}

describe('safeHtml', () => {
  it.each(HOSTILE_CASES.map((c) => [c.name, c.input, c.output]))('cleans %s', (_name, input, output) => {
    expect(rendered(input)).toBe(output);
  });

  it('gives back everything the editor stores unchanged', () => {
    expect(rendered(STORED_POST)).toBe(STORED_POST);
  });

  it('keeps markup written as text as text', () => {
    const text = '<p>&lt;img src=x onerror=alert(1)&gt; &amp;lt;b&amp;gt;</p>';
    expect(rendered(text)).toBe(text);
  });

  it.each(['', null, undefined])('renders %j as nothing', (fragment) => {
    const result = safeHtml(fragment);
    expect(result.nodeType).toBe(Node.DOCUMENT_FRAGMENT_NODE);
    expect(result.childNodes.length).toBe(0);
  });

  it('hands back the cleaned nodes themselves, for the caller to append', () => {
    const result = safeHtml('<p>a</p><img src="https://example.com/a.png">');
    expect(result.nodeType).toBe(Node.DOCUMENT_FRAGMENT_NODE);
    expect([...result.childNodes].map((node) => node.nodeName)).toEqual(['P', 'IMG']);
  });
});
