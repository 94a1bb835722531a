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
  /** Where the payment provider's hosted checkout pages may be opened from. */
  readonly checkout: CheckoutSettings;
  /** Error-reporting endpoints per platform; an empty value disables reporting there. */
  readonly errorReporting: { readonly web: string; readonly desktop: string; readonly mobile: string };
}

/** The hosts a checkout address handed out by the service must lie on. */
export interface CheckoutSettings {
  /** The provider's domain with its leading dot; only https addresses under it are opened. */
  readonly domain: string;
  /**
   * One more exact origin, the local stand-in service that plays the provider in development
   * and tests; it speaks plain http. Empty in the release build.
   */
  readonly localOrigin: string;
}
