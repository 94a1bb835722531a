import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { Editor } from '@tiptap/core';
import { provideApi } from '../../http/provide-api';
import { RichEditor } from '../rich-editor';
import { stubLayout } from './editor-harness';

/** An `app-rich-editor` under test, with what it emits and a fake backend; used as a user would. */
export class RichEditorHarness {
  readonly changes: string[] = [];
  readonly uploading: boolean[] = [];
  readonly backend = TestBed.inject(HttpTestingController);

  private constructor(readonly fixture: ComponentFixture<RichEditor>) {
    fixture.componentInstance.contentChange.subscribe((html) => this.changes.push(html));
    fixture.componentInstance.imageUploading.subscribe((on) => this.uploading.push(on));
  }

  static async open(inputs: Record<string, unknown> = {}): Promise<RichEditorHarness> {
    stubLayout();
    TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideApi()] });
    const fixture = TestBed.createComponent(RichEditor);
    for (const [name, value] of Object.entries(inputs)) fixture.componentRef.setInput(name, value);
    document.body.append(fixture.nativeElement);
    const harness = new RichEditorHarness(fixture);
    await harness.settle();
    return harness;
  }

  get element(): HTMLElement {
    return this.fixture.nativeElement;
  }

  /** The engine, as the document's DOM holds it. */
  get editor(): Editor {
    return (this.element.querySelector('.ProseMirror') as HTMLElement & { editor: Editor }).editor;
  }

  /** Lets uploads and other promises finish, then brings the view up to date. */
  async settle(): Promise<void> {
    await new Promise((resolve) => setTimeout(resolve));
    await this.fixture.whenStable();
    this.fixture.detectChanges();
  }

  /** Waits (up to two seconds) for something that follows the editor after a pause, such as the bubble menus. */
  async until(check: () => boolean): Promise<void> {
    for (const start = Date.now(); !check() && Date.now() - start < 2000;) {
      await new Promise((resolve) => setTimeout(resolve, 25));
      await this.settle();
    }
  }

  query<T extends HTMLElement = HTMLElement>(selector: string): T | null {
    return this.element.querySelector<T>(selector);
  }

  all<T extends HTMLElement = HTMLElement>(selector: string): T[] {
    return Array.from(this.element.querySelectorAll<T>(selector));
  }

  /** The toolbar button with this tooltip. */
  tool(title: string): HTMLButtonElement {
    const button = this.all<HTMLButtonElement>('app-editor-toolbar button').find((node) => node.title === title);
    if (!button) throw new Error(`No toolbar button "${title}"`);
    return button;
  }

  async click(target: HTMLElement | string): Promise<void> {
    const element = typeof target === 'string' ? this.query(target) : target;
    if (!element) throw new Error(`Nothing at ${target}`);
    element.click();
    await this.settle();
  }

  async key(target: HTMLElement, key: string, init: KeyboardEventInit = {}): Promise<KeyboardEvent> {
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...init });
    target.dispatchEvent(event);
    await this.settle();
    return event;
  }

  /** Chooses a file in the hidden file chooser, as the "Insert Image" dialog would. */
  async choose(file: File): Promise<void> {
    const chooser = this.query<HTMLInputElement>('input[type="file"]')!;
    Object.defineProperty(chooser, 'files', { value: [file], configurable: true });
    chooser.dispatchEvent(new Event('change'));
    await this.settle();
  }
}

/** A file of this type and size (in bytes). */
export function fileOf(type: string, size = 16, name = 'picture.png'): File {
  const file = new File(['x'], name, { type });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}
