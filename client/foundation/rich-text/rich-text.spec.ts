import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { HOST_MARKER, HostCommand } from '../desktop-bridge/host-channel';
import { RichText } from './rich-text';

@Component({
  imports: [RichText],
  template: `<app-rich-text [html]="html()" />`,
})
class Page {
  readonly html = signal<string | null>('');
}

const LINKS =
  '<p>See <a href="https://example.com/a"><strong>the notes</strong></a>, ' +
  '<a href="mailto:ada@example.com">mail</a> or <a href="javascript:alert(1)">this</a>.</p>';

async function render(html: string | null) {
  const fixture = TestBed.createComponent(Page);
  fixture.componentInstance.html.set(html);
  await fixture.whenStable();
  const content = fixture.nativeElement.querySelector('app-rich-text') as HTMLElement;
  return { fixture, content };
}

/** Activates the first element matching `selector`; true when the browser's own handling was cancelled. */
function activate(content: HTMLElement, selector: string, init: MouseEventInit & { type?: string } = {}): boolean {
  const event = new MouseEvent(init.type ?? 'click', { bubbles: true, cancelable: true, ...init });
  content.querySelector(selector)!.dispatchEvent(event);
  return event.defaultPrevented;
}

function installHost() {
  const invoke = vi.fn().mockResolvedValue(null);
  (window as unknown as Record<string, unknown>)[HOST_MARKER] = { invoke, listen: () => () => undefined };
  return invoke;
}

describe('app-rich-text', () => {
  afterEach(() => {
    delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
    vi.restoreAllMocks();
  });

  it('shows the cleaned fragment in the rich text container and follows changes', async () => {
    const { fixture, content } = await render(
      '<p onclick="alert(1)">Hello <em>there</em></p><script>alert(2)</script>',
    );
    expect(content.classList).toContain('rich-text-content');
    expect(content.innerHTML).toBe('<p>Hello <em>there</em></p>');
    fixture.componentInstance.html.set('<h2>Next</h2>');
    await fixture.whenStable();
    expect(content.innerHTML).toBe('<h2>Next</h2>');
    fixture.componentInstance.html.set(null);
    await fixture.whenStable();
    expect(content.childNodes.length).toBe(0);
  });

  it('names each task checkbox after its item, for readers that cannot see the text beside it', async () => {
    const item = (checked: boolean, text: string) =>
      `<li data-checked="${checked}" data-type="taskItem"><label><input type="checkbox"${checked ? ' checked' : ''}>` +
      `<span></span></label><div>${text}</div></li>`;
    const long = 'word '.repeat(40);
    const { content } = await render(
      `<ul data-type="taskList">${item(true, '<p>Buy  <em>thread</em></p><ul data-type="taskList">' + item(false, '<p>red</p>') + '</ul>')}` +
        `${item(false, `<p>${long}</p>`)}${item(false, '')}</ul>`,
    );
    const names = [...content.querySelectorAll('input')].map((box) => [box.getAttribute('aria-label'), box.disabled]);
    expect(names).toEqual([
      ['Buy thread', true],
      ['red', true],
      [`${'word '.repeat(24).trim()}…`, true],
      ['Task', true],
    ]);
  });

  it.each([
    ['a web link, from inside it', 'a[href^="https"] strong', {}, [['https://example.com/a', '_blank', 'noopener']]],
    [
      'a web link with the middle button',
      'a[href^="https"]',
      { type: 'auxclick', button: 1 },
      [['https://example.com/a', '_blank', 'noopener']],
    ],
    ['a link whose address was removed', 'a:not([href])', {}, []],
  ])('opens %s in a new browser tab, never in the page', async (_what, selector, init, opened) => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    const { content } = await render(LINKS);
    expect(activate(content, selector, init)).toBe(true);
    expect(open.mock.calls).toEqual(opened);
  });

  it('hands web and mail links to the system in the desktop host', async () => {
    const invoke = installHost();
    const { content } = await render(LINKS);
    const cancelled = ['a[href^="https"]', 'a[href^="mailto"]', 'a:not([href])'].map((s) => activate(content, s));
    expect(cancelled).toEqual([true, true, true]);
    expect(invoke.mock.calls).toEqual([
      [HostCommand.shellOpen, { url: 'https://example.com/a' }],
      [HostCommand.shellOpen, { url: 'mailto:ada@example.com' }],
    ]);
  });

  it('leaves clicks outside links and other buttons alone', async () => {
    const invoke = installHost();
    const { content } = await render(LINKS);
    expect(activate(content, 'p')).toBe(false);
    expect(activate(content, 'a[href^="https"]', { type: 'auxclick', button: 2 })).toBe(false);
    expect(invoke).not.toHaveBeenCalled();
  });
});
