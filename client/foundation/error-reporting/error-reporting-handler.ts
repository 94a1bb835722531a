import { ErrorHandler, Injectable, inject } from '@angular/core';
import { HttpErrorResponse } from '@angular/common/http';
import { ERROR_REPORTER } from './error-reporter';

/** Replaces the default error handler: logs every uncaught error and reports the unexpected ones. */
@Injectable()
export class ErrorReportingHandler implements ErrorHandler {
  private readonly reporter = inject(ERROR_REPORTER);

  handleError(error: unknown): void {
    const unwrapped = unwrap(error);
    console.error(unwrapped);
    // HTTP failures are shown by the page that made the call; reporting them would only be noise.
    if (unwrapped instanceof HttpErrorResponse) return;
    this.reporter.report(unwrapped);
  }
}

function unwrap(error: unknown): unknown {
  if (typeof error !== 'object' || error === null) return error;
  const record = error as Record<string, unknown>;
  return record['ngOriginalError'] ?? record['originalError'] ?? record['rejection'] ?? error;
}
