import { AppSettings } from './app-settings';

// The release build's values; other build configurations replace this file.
export const settings: AppSettings = {
  production: true,
  apiUrl: 'https://api.cloverhub.com/api',
  hubUrl: 'https://api.cloverhub.com/hubs/chat',
  productDomain: 'cloverhub.com',
  publicSiteOrigin: 'https://cloverhub.com',
  paymentPublishableKey: '',
  checkout: { domain: '.stripe.com', localOrigin: '' },
  errorReporting: { web: '', desktop: '', mobile: '' },
};
