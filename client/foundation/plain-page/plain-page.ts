import { ChangeDetectionStrategy, Component, input } from '@angular/core';

/** A page whose content is not built yet: it shows its title so that its route is usable. */
@Component({
  selector: 'app-plain-page',
  template: '<main class="plain"><h1>{{ title() }}</h1></main>',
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
  host: { '[attr.data-page]': 'page()' },
})
export class PlainPage {
  /** Title shown, from the route's data. */
  readonly title = input('');
  /** Page name for the data-page attribute, from the route's data. */
  readonly page = input('');
}
