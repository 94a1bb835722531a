import { Component } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Router, provideRouter } from '@angular/router';
import { WindowControls } from './window-controls';
import { HOST_MARKER, HostCommand } from '../desktop-bridge/host-channel';

@Component({ template: '' })
class EmptyPage {}

function installHost(maximized: boolean) {
  const invoke = vi.fn(async (command: string) => (command === HostCommand.windowIsMaximized ? maximized : null));
  (window as unknown as Record<string, unknown>)[HOST_MARKER] = { invoke, listen: () => () => undefined };
  return invoke;
}

async function render(url: string) {
  TestBed.configureTestingModule({ providers: [provideRouter([{ path: '**', component: EmptyPage }])] });
  const router = TestBed.inject(Router);
  await router.navigateByUrl(url);
  const fixture = TestBed.createComponent(WindowControls);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  return { fixture, router, element, titles: () => [...element.querySelectorAll('button')].map((b) => b.title) };
}

describe('WindowControls', () => {
  afterEach(() => {
    delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
    vi.restoreAllMocks();
  });

  it('shows on sign-in and hides inside the signed-in shell', async () => {
    installHost(false);
    const { fixture, router, titles } = await render('/login');
    expect(titles()).toEqual(['Minimize', 'Maximize', 'Close']);
    await router.navigateByUrl('/app/profile');
    await fixture.whenStable();
    expect(titles()).toEqual([]);
  });

  it('never shows on macOS or outside the host', async () => {
    vi.spyOn(navigator, 'userAgent', 'get').mockReturnValue('Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)');
    installHost(false);
    expect((await render('/login')).titles()).toEqual([]);
    delete (window as unknown as Record<string, unknown>)[HOST_MARKER];
    vi.restoreAllMocks();
    TestBed.resetTestingModule();
    expect((await render('/login')).titles()).toEqual([]);
  });

  it('offers Restore for a maximised window and drags from the bar, not from a button', async () => {
    const invoke = installHost(true);
    const { element, titles } = await render('/login');
    expect(titles()).toEqual(['Minimize', 'Restore', 'Close']);
    element.querySelector('.bar')!.dispatchEvent(new MouseEvent('mousedown', { button: 0, bubbles: true }));
    element.querySelector('button')!.dispatchEvent(new MouseEvent('mousedown', { button: 0, bubbles: true }));
    element.querySelector<HTMLButtonElement>('button.close')!.click();
    const commands = invoke.mock.calls.map(([command]) => command);
    expect(commands.filter((command) => command === HostCommand.windowStartDragging)).toHaveLength(1);
    expect(commands).toContain(HostCommand.windowHide);
  });
});
