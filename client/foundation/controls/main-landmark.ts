import { Directive } from '@angular/core';

/**
 * Marks a page's `main` element, so that a page drawn inside it (a routed child) knows not to
 * add a second one: `inject(MainLandmark, { optional: true })` is set there.
 */
@Directive({ selector: 'main[appMain]' })
export class MainLandmark {}
