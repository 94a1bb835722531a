import { TestBed } from '@angular/core/testing';
import { HttpErrorResponse } from '@angular/common/http';
import { ErrorReportingHandler } from './error-reporting-handler';
import { ERROR_REPORTER, ErrorReporter } from './error-reporter';

describe('ErrorReportingHandler', () => {
  it('logs every error, reports the unwrapped unexpected ones and leaves HTTP failures to the pages', () => {
    const report = vi.fn();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    TestBed.configureTestingModule({
      providers: [ErrorReportingHandler, { provide: ERROR_REPORTER, useValue: { report } as unknown as ErrorReporter }],
    });
    const handler = TestBed.inject(ErrorReportingHandler);
    const inner = new Error('inner');

    handler.handleError({ rejection: inner });
    handler.handleError(new HttpErrorResponse({ status: 500 }));
    handler.handleError('plain text');

    expect(report.mock.calls).toEqual([[inner], ['plain text']]);
    expect(console.error).toHaveBeenCalledTimes(3);
  });
});
