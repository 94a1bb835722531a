import { AppSettings } from './app-settings';

// Talks to the local stand-in service that `make run` and the end-to-end tests start.
export const settings: AppSettings = {
  production: false,
  apiUrl: 'http://127.0.0.1:5080/api',
  hubUrl: 'http://127.0.0.1:5080/hubs/chat',
  productDomain: 'cloverhub.com',
  publicSiteOrigin: 'https://cloverhub.com',
  paymentPublishableKey: '',
  checkout: { domain: '.stripe.com', localOrigin: 'http://127.0.0.1:5080' },
  errorReporting: { web: '', desktop: '', mobile: '' },
};
