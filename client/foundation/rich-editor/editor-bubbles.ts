import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  inject,
  input,
  viewChild,
} from '@angular/core';
import { BubbleMenuPlugin } from '@tiptap/extension-bubble-menu';
import { PluginKey } from '@tiptap/pm/state';
import { EditorContext } from './editor-context';
import { ImageBubble, showImageBubble } from './image-bubble';
import { TextBubble, showTextBubble } from './text-bubble';

/**
 * The bubble menus of an editor. They wait here, hidden, until the engine's bubble plugin moves
 * one next to the document to show it over the selection.
 */
@Component({
  selector: 'app-editor-bubbles',
  imports: [TextBubble, ImageBubble],
  template: `
    <app-text-bubble [context]="context()" />
    @if (context().host.features.images) {
      <app-image-bubble [context]="context()" />
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { hidden: '' },
})
export class EditorBubbles {
  readonly context = input.required<EditorContext>();

  private readonly text = viewChild.required(TextBubble, { read: ElementRef });
  private readonly image = viewChild(ImageBubble, { read: ElementRef });
  private readonly keys: PluginKey[] = [];

  constructor() {
    afterNextRender(() => this.register());
    inject(DestroyRef).onDestroy(() => {
      const { editor } = this.context();
      if (!editor.isDestroyed) this.keys.forEach((key) => editor.unregisterPlugin(key));
    });
  }

  private register(): void {
    const { editor } = this.context();
    const menus = [
      { key: new PluginKey('textBubble'), element: this.text(), shouldShow: showTextBubble, placement: 'top' as const },
      {
        key: new PluginKey('imageBubble'),
        element: this.image(),
        shouldShow: showImageBubble,
        placement: 'bottom' as const,
      },
    ];
    for (const { key, element, shouldShow, placement } of menus) {
      if (!element) continue;
      this.keys.push(key);
      editor.registerPlugin(
        BubbleMenuPlugin({
          pluginKey: key,
          editor,
          element: element.nativeElement,
          shouldShow,
          options: { placement, strategy: 'absolute' },
        }),
      );
    }
  }
}
