import { InjectionToken } from '@angular/core';
import { settings } from '../settings/settings';
import { detectPlatform, Platform } from '../platform/platform';

/** Endpoint and release tag of the reporter a platform uses. */
export interface ReporterChoice {
  /** Where reports go. */
  readonly endpoint: string;
  /** Release tag attached to every report. */
  readonly release: string;
}

/** The user attached to reports. */
export interface ReportedUser {
  /** The user's identifier. */
  readonly id: string;
  /** The user's e-mail address. */
  readonly email: string;
  /** The reporting library's user record is open-ended; nothing else is ever put in it. */
  readonly [field: string]: string;
}

/** The part of the reporting library the client uses; lets tests hand in a fake. */
export interface ReportingLibrary {
  /** Starts the library. */
  init(options: { dsn: string; release: string; environment: string; tracesSampleRate: number }): unknown;
  /** Sends one error. */
  captureException(error: unknown): unknown;
  /** Sets or clears the user attached to later reports. */
  setUser(user: { readonly [field: string]: string } | null): unknown;
}

const RELEASES: Record<Platform, string> = {
  mobile: 'cloverhub-mobile@1.0.10',
  desktop: 'cloverhub-desktop@1.0.56',
  browser: 'cloverhub-web@1.0.10',
};
const TRACE_SAMPLE_RATE = 0.2;
const ENVIRONMENT = 'production';

/** Picks the endpoint for the platform; an empty endpoint setting means no reporting there. */
export function chooseReporter(
  platform: Platform,
  endpoints: { readonly web: string; readonly desktop: string; readonly mobile: string },
): ReporterChoice | null {
  const endpoint =
    platform === 'mobile'
      ? endpoints.mobile
      : platform === 'desktop'
        ? endpoints.desktop || endpoints.web
        : endpoints.web;
  return endpoint ? { endpoint, release: RELEASES[platform] } : null;
}

/** Turns anything thrown into an Error, keeping the text a person would want to read. */
export function toError(value: unknown): Error {
  if (value instanceof Error) return value;
  if (typeof value === 'string') return new Error(value);
  try {
    return new Error(JSON.stringify(value));
  } catch {
    return new Error(String(value));
  }
}

/**
 * The one error reporter of the run. It loads the reporting library on first use so that the
 * library never weighs on start-up, and every failure of the library itself is swallowed:
 * reporting must never become a new source of errors.
 */
export class ErrorReporter {
  private library: Promise<ReportingLibrary | null> | null = null;

  constructor(
    private readonly choice: ReporterChoice | null,
    private readonly enabled: boolean,
    private readonly load: () => Promise<ReportingLibrary>,
  ) {}

  /** Loads and starts the reporter once; resolves to null when reporting is off or failed. */
  start(): Promise<ReportingLibrary | null> {
    this.library ??= this.startOnce();
    return this.library;
  }

  /** Sends an error; does nothing when reporting is off. */
  report(error: unknown): void {
    if (!this.isActive()) return;
    void this.start()
      .then((library) => library?.captureException(toError(error)))
      .catch(() => undefined);
  }

  /** Attaches the user to later reports, or clears it with null. */
  setUser(user: { readonly id: string; readonly email: string } | null): void {
    if (!this.isActive()) return;
    const tag: ReportedUser | null = user ? { id: user.id, email: user.email } : null;
    void this.start()
      .then((library) => library?.setUser(tag))
      .catch(() => undefined);
  }

  private isActive(): boolean {
    return this.enabled && this.choice !== null;
  }

  private async startOnce(): Promise<ReportingLibrary | null> {
    if (!this.isActive() || !this.choice) return null;
    try {
      const library = await this.load();
      library.init({
        dsn: this.choice.endpoint,
        release: this.choice.release,
        environment: ENVIRONMENT,
        tracesSampleRate: TRACE_SAMPLE_RATE,
      });
      return library;
    } catch {
      return null;
    }
  }
}

/** The reporter started by the main module and used by the error handler and the session. */
export const sharedErrorReporter = new ErrorReporter(
  chooseReporter(detectPlatform(), settings.errorReporting),
  settings.production && typeof window !== 'undefined',
  () => import('@sentry/browser'),
);

/** Injects the run's reporter; tests replace it with their own. */
export const ERROR_REPORTER = new InjectionToken<ErrorReporter>('ERROR_REPORTER', {
  providedIn: 'root',
  factory: () => sharedErrorReporter,
});
