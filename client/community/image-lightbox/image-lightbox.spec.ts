import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { ImageLightbox } from './image-lightbox';

const IMAGES = ['https://x.example/a.png', 'https://x.example/b.png', 'https://x.example/c.png'];

@Component({
  imports: [ImageLightbox],
  template: `
    <button id="opener" type="button" (click)="open.set(true)">Open</button>
    @if (open()) {
      <app-image-lightbox [images]="images" [currentIndex]="start" (close)="closed = closed + 1; open.set(false)" />
    }
  `,
})
class Host {
  readonly open = signal(false);
  images = IMAGES;
  start = 0;
  closed = 0;
}

async function opened(images: string[], start: number) {
  const fixture = TestBed.createComponent(Host);
  Object.assign(fixture.componentInstance, { images, start });
  const element = fixture.nativeElement as HTMLElement;
  document.body.appendChild(element);
  await fixture.whenStable();
  const opener = element.querySelector<HTMLElement>('#opener')!;
  opener.focus();
  opener.click();
  await fixture.whenStable();
  const dialog = () => element.querySelector<HTMLElement>('[role="dialog"]');
  const key = async (name: string) => {
    dialog()!.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
    await fixture.whenStable();
  };
  const view = () => ({
    src: element.querySelector('img')?.getAttribute('src'),
    previous: !!element.querySelector('[aria-label="Previous image"]'),
    next: !!element.querySelector('[aria-label="Next image"]'),
    counter: element.querySelector('.counter')?.textContent?.trim() ?? null,
  });
  return { fixture, element, opener, dialog, key, view, host: fixture.componentInstance };
}

describe('ImageLightbox', () => {
  afterEach(() => (document.body.innerHTML = ''));

  it.each<[string, string[], number, ReturnType<Awaited<ReturnType<typeof opened>>['view']>]>([
    [
      'one image: neither arrows nor counter',
      IMAGES.slice(0, 1),
      0,
      { src: IMAGES[0], previous: false, next: false, counter: null },
    ],
    ['the first of three', IMAGES, 0, { src: IMAGES[0], previous: false, next: true, counter: '1 / 3' }],
    ['the middle of three', IMAGES, 1, { src: IMAGES[1], previous: true, next: true, counter: '2 / 3' }],
    ['the last of three', IMAGES, 2, { src: IMAGES[2], previous: true, next: false, counter: '3 / 3' }],
  ])('%s', async (_, images, start, shown) => {
    const box = await opened(images, start);
    expect(box.view()).toEqual(shown);
    expect(box.dialog()!.contains(document.activeElement)).toBe(true);
  });

  it('steps with the arrow keys and buttons, no further than the ends, keeping the focus inside', async () => {
    const box = await opened(IMAGES, 0);
    await box.key('ArrowLeft');
    expect(box.view().counter).toBe('1 / 3');
    await box.key('ArrowRight');
    expect(box.view()).toMatchObject({ src: IMAGES[1], counter: '2 / 3' });

    const next = box.element.querySelector<HTMLElement>('[aria-label="Next image"]')!;
    next.focus();
    next.click();
    await box.fixture.whenStable();
    expect(box.view()).toMatchObject({ src: IMAGES[2], next: false, counter: '3 / 3' });
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Close image viewer');
    await box.key('ArrowRight');
    expect(box.view().counter).toBe('3 / 3');
    expect(box.host.closed).toBe(0);
  });

  it.each<[string, (box: Awaited<ReturnType<typeof opened>>) => Promise<void>]>([
    ['Escape', (box) => box.key('Escape')],
    ['a click on the backdrop', async (box) => box.dialog()!.click()],
    ['the close button', async (box) => box.element.querySelector<HTMLElement>('.close')!.click()],
  ])('%s closes it and gives the focus back', async (_, close) => {
    const box = await opened(IMAGES, 1);
    box.element.querySelector<HTMLElement>('img')!.click();
    await box.fixture.whenStable();
    expect(box.host.closed).toBe(0);
    await close(box);
    await box.fixture.whenStable();
    expect(box.host.closed).toBe(1);
    expect(box.dialog()).toBeNull();
    expect(document.activeElement).toBe(box.opener);
  });
});
