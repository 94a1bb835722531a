import { ChangeDetectionStrategy, Component, inject, input } from '@angular/core';
import { MainLandmark } from '../controls/main-landmark';

/**
 * A page whose content is not built yet: it shows its title so that its route is usable. It
 * carries `data-placeholder`, by which checks that walk every page know to pass it by.
 */
@Component({
  selector: 'app-plain-page',
  imports: [MainLandmark],
  template: `
    @if (insideMain) {
      <div class="plain">
        <h1>{{ title() }}</h1>
      </div>
    } @else {
      <main appMain class="plain">
        <h1>{{ title() }}</h1>
      </main>
    }
  `,
  styles: `
    :host {
      display: block;
      height: 100%;
      overflow: auto;
    }
    .plain {
      padding: 48px 32px;
    }
    h1 {
      margin: 0;
      font-size: var(--font-size-3xl);
    }
  `,
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { '[attr.data-page]': 'page()', 'data-placeholder': '' },
})
export class PlainPage {
  /** Title shown, from the route's data. */
  readonly title = input('');
  /** Page name for the data-page attribute, from the route's data. */
  readonly page = input('');

  // A page may have one main landmark; inside a shell's, this page is only part of it.
  protected readonly insideMain = inject(MainLandmark, { optional: true }) !== null;
}
