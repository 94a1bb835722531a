import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { ExternalLinks } from './external-links';
import { HOST_MARKER, HostCommand } from '../desktop-bridge/host-channel';

@Component({
  imports: [ExternalLinks],
  template: `
    <div appExternalLinks>
      <a id="blank" href="https://example.com/a" target="_blank"><span>inside</span></a>
      <a id="download" href="https://example.com/file.pdf" download>file</a>
      <a id="site" href="/privacy" target="_blank">privacy</a>
      <a id="same" href="https://example.com/b">same window</a>
      <a id="route" href="/app/profile">route</a>
    </div>
  `,
})
class Links {}

function clickOn(root: HTMLElement, selector: string): boolean {
  const event = new MouseEvent('click', { bubbles: true, cancelable: true });
  root.querySelector(selector)!.dispatchEvent(event);
  return event.defaultPrevented;
}

describe('appExternalLinks', () => {
  afterEach(() => delete (window as unknown as Record<string, unknown>)[HOST_MARKER]);

  it('sends new-window and download links to the system browser in the host', async () => {
    const invoke = vi.fn().mockResolvedValue(null);
    (window as unknown as Record<string, unknown>)[HOST_MARKER] = { invoke, listen: () => () => undefined };
    const root = TestBed.createComponent(Links).nativeElement as HTMLElement;
    const cancelled = ['#blank span', '#download', '#site', '#same', '#route'].map((s) => clickOn(root, s));
    expect(cancelled).toEqual([true, true, true, false, false]);
    expect(invoke.mock.calls).toEqual([
      [HostCommand.shellOpen, { url: 'https://example.com/a' }],
      [HostCommand.shellOpen, { url: 'https://example.com/file.pdf' }],
      [HostCommand.shellOpen, { url: 'https://cloverhub.com/privacy' }],
    ]);
  });

  it('leaves every click alone in a browser', () => {
    const root = TestBed.createComponent(Links).nativeElement as HTMLElement;
    expect(clickOn(root, '#blank')).toBe(false);
  });
});
