import { InjectionToken } from '@angular/core';
import { Platform, detectPlatform } from './platform';

/** The platform of this run; tests provide their own. */
export const PLATFORM = new InjectionToken<Platform>('PLATFORM', {
  providedIn: 'root',
  factory: () => detectPlatform(),
});
