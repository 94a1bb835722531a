import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  EnvironmentInjector,
  afterNextRender,
  effect,
  inject,
  input,
  output,
  signal,
  untracked,
  viewChild,
} from '@angular/core';
import { Editor } from '@tiptap/core';
import { CharacterCount, Placeholder } from '@tiptap/extensions';
import { ApiService } from '../../api/api-service';
import { AddressPrompt, PromptRequest } from './address-prompt';
import { EditorHost } from './editor-actions';
import { EditorBubbles } from './editor-bubbles';
import { EditorContext } from './editor-context';
import { EditorDocument } from './editor-document';
import { EditorFullscreen } from './editor-fullscreen';
import { EditorInput } from './editor-input';
import { ALL_FEATURES, EditorFeatures, editorSchema } from './editor-schema';
import { EditorToolbar } from './editor-toolbar';
import { IMAGE_TYPES, ImageUploadFn, ImageUploadOutcome, ImageUploads } from './image-upload';
import { imageNodeView } from './image-node-view';
import { linkPrompt, videoPrompt } from './editor-prompts';
import { isApplePlatform } from './shortcut-hint';
import { runSlashCommand, slashEntries } from './slash-commands';
import { SlashMenu, SlashMenuState } from './slash-menu';
import { SlashMenuView } from './slash-menu-view';
import { TableBar } from './table-bar';

/** The editor's HTML as it is handed on: an empty document is an empty string. */
function htmlOf(editor: Editor): string {
  return editor.isEmpty ? '' : editor.getHTML();
}

function keepLinksClosed(_view: unknown, event: MouseEvent): boolean {
  if (event.target instanceof Element && event.target.closest('a')) event.preventDefault();
  return false;
}

const UPLOAD_NOTICES: Readonly<Record<Exclude<ImageUploadOutcome['kind'], 'stored'>, string>> = {
  refused: 'Images can be JPEG, PNG, GIF or WebP files of at most 10 MB.',
  failed: 'The image could not be uploaded. Please try again.',
};

/**
 * The editor of long-form content (posts, lessons, descriptions). It stores an HTML fragment in
 * the vocabulary the renderer shows, and offers a toolbar, a slash menu, bubble menus over text
 * and images, link and video prompts, image uploads and Markdown paste.
 *
 * The engine is created once, after the first render, with the options read then; later changes
 * of `enableImages`, `enableTasks`, `enableEmbeds` or `disabled` do not reach it.
 */
@Component({
  selector: 'app-rich-editor',
  imports: [EditorToolbar, TableBar, EditorDocument, EditorBubbles, SlashMenuView, AddressPrompt],
  templateUrl: './rich-editor.html',
  styleUrl: './rich-editor.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { class: 'rich-editor', '(document:fullscreenchange)': 'fullscreen.changed()' },
})
export class RichEditor implements EditorHost {
  private readonly api = inject(ApiService);
  private readonly injector = inject(EnvironmentInjector);

  /** The HTML fragment to edit. */
  readonly content = input<string | null | undefined>('');
  readonly placeholder = input('Type "/" for commands, or start writing...');
  readonly enableImages = input(true);
  readonly enableTasks = input(true);
  readonly enableEmbeds = input(true);
  /** The community the default image upload stores images in. */
  readonly communityId = input('');
  /** Replaces the default image upload. */
  readonly imageUploadFn = input<ImageUploadFn | null | undefined>(null);
  readonly disabled = input(false);

  /** The whole HTML fragment after every change made in the editor. */
  readonly contentChange = output<string>();
  /** True when an image upload starts, false when it ends. */
  readonly imageUploading = output<boolean>();

  private readonly mount = viewChild.required('mount', { read: ElementRef<HTMLElement> });
  private readonly fileChooser = viewChild.required<ElementRef<HTMLInputElement>>('fileChooser');
  protected readonly frame = viewChild.required<ElementRef<HTMLElement>>('frame');

  protected readonly context = signal<EditorContext | null>(null);
  protected readonly slash = new SlashMenuState();
  protected readonly prompt = signal<PromptRequest | null>(null);
  protected readonly notice = signal<string | null>(null);
  protected readonly fullscreen = new EditorFullscreen(() => this.frame().nativeElement);
  protected readonly imageTypes = IMAGE_TYPES;
  private readonly uploads = new ImageUploads(
    () => this.uploadFunction(),
    // An upload may end after the page has closed the editor; there is no one left to tell.
    (uploading) => {
      if (!this.closed) this.imageUploading.emit(uploading);
    },
  );
  private editor: Editor | null = null;
  private closed = false;
  private createdWith: EditorFeatures = ALL_FEATURES;

  constructor() {
    afterNextRender(() => this.create());
    effect(() => {
      const content = this.content() ?? '';
      untracked(() => this.setContent(content));
    });
    // While the slash menu is open the text points at it, so that screen readers announce the
    // highlighted entry although the focus stays in the text.
    effect(() => {
      const dom = this.context()?.editor.view.dom;
      const active = this.slash.activeId();
      if (!dom) return;
      if (active) {
        dom.setAttribute('aria-controls', this.slash.id);
        dom.setAttribute('aria-activedescendant', active);
      } else {
        dom.removeAttribute('aria-controls');
        dom.removeAttribute('aria-activedescendant');
      }
    });
    inject(DestroyRef).onDestroy(() => {
      this.closed = true;
      this.fullscreen.leave();
      this.context()?.detach();
      this.editor?.destroy();
    });
  }

  /** Replaces the document without telling `contentChange`: the host already has this content. */
  setContent(html: string): void {
    const editor = this.editor;
    if (!editor || editor.isDestroyed || html === htmlOf(editor)) return;
    editor.commands.setContent(html, { emitUpdate: false });
  }

  /** The optional parts the editor was created with. */
  get features(): EditorFeatures {
    return this.createdWith;
  }

  uploading(): boolean {
    return this.uploads.uploading();
  }

  askForLink(): void {
    if (this.editor) this.prompt.set(linkPrompt(this.editor));
  }

  askForEmbed(): void {
    if (this.editor) this.prompt.set(videoPrompt(this.editor));
  }

  chooseImage(): void {
    this.fileChooser().nativeElement.click();
  }

  /** Uploads an image and, once it is stored, inserts it at the cursor. Nothing else changes on failure. */
  async uploadImage(file: File): Promise<void> {
    this.notice.set(null);
    const outcome = await this.uploads.upload(file);
    const editor = this.editor;
    if (outcome.kind !== 'stored') this.notice.set(UPLOAD_NOTICES[outcome.kind]);
    // After the selection, never over it: the upload took a while, and what is selected now
    // (an earlier image, a word) was not chosen to be replaced.
    else if (editor && !editor.isDestroyed)
      editor
        .chain()
        .focus()
        .insertContentAt(editor.state.selection.to, { type: 'image', attrs: { src: outcome.url } })
        .run();
  }

  protected filesChosen(chooser: HTMLInputElement): void {
    const file = chooser.files?.[0];
    chooser.value = '';
    if (file) void this.uploadImage(file);
  }

  protected closePrompt(): void {
    this.prompt.set(null);
    this.editor?.commands.focus();
  }

  protected readonly inTable = (editor: Editor) => editor.isActive('table');

  protected words(context: EditorContext): number {
    return context.watch((editor) => editor.storage.characterCount.words());
  }

  protected characters(context: EditorContext): number {
    return context.watch((editor) => editor.storage.characterCount.characters());
  }

  private uploadFunction(): ImageUploadFn {
    return this.imageUploadFn() ?? ((file) => this.api.uploadContentImage(this.communityId(), file));
  }

  private create(): void {
    const features: EditorFeatures = {
      images: this.enableImages(),
      tasks: this.enableTasks(),
      embeds: this.enableEmbeds(),
    };
    this.createdWith = features;
    const editor: Editor = new Editor({
      element: this.mount().nativeElement,
      extensions: [
        ...editorSchema(features, imageNodeView(this.injector)),
        Placeholder.configure({ placeholder: () => this.placeholder() }),
        CharacterCount,
        EditorInput.configure({ images: features.images, onImage: (file) => void this.uploadImage(file) }),
        SlashMenu.configure({
          state: this.slash,
          entries: (query) => slashEntries(query, features),
          run: (range, entry) => runSlashCommand(editor, this, range, entry),
        }),
      ],
      content: this.content() ?? '',
      editable: !this.disabled(),
      injectCSS: false,
      // Marks written in Markdown are taken from pasted text by the Markdown paste as a whole,
      // not one by one; only addresses in pasted text still become links on their own.
      enablePasteRules: ['link'],
      editorProps: {
        attributes: { 'aria-label': 'Content', 'aria-multiline': 'true', role: 'textbox' },
        // A link in the text is something being written, not a way out: followed, it would take
        // the whole window (and the unsaved text) away, which a read-only editor would allow.
        handleDOMEvents: { click: keepLinksClosed, auxclick: keepLinksClosed },
      },
      onUpdate: () => {
        this.notice.set(null);
        this.contentChange.emit(htmlOf(editor));
      },
    });
    this.editor = editor;
    this.context.set(new EditorContext(editor, this, isApplePlatform()));
  }
}
