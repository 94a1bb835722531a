/** Build settings of the client; each build configuration replaces this file with its own values. */
export interface AppSettings {
  /** True in the release build: enables error reporting and the service worker. */
  readonly production: boolean;
  /** REST API base address, ending in "/api". */
  readonly apiUrl: string;
  /** Real-time hub address, ending in "/hubs/chat". */
  readonly hubUrl: string;
  /** The product's own web domain, used to tell custom domains apart. */
  readonly productDomain: string;
  /** Origin of the public web site, for site-relative links opened in the browser. */
  readonly publicSiteOrigin: string;
  /** Publishable key of the payment provider; empty until checkout is configured. */
  readonly paymentPublishableKey: string;
  /** Error-reporting endpoints per platform; an empty value disables reporting there. */
  readonly errorReporting: { readonly web: string; readonly desktop: string; readonly mobile: string };
}
