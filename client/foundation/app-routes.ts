import { Routes } from '@angular/router';

// Every page is its own lazily loaded chunk so that the first page costs only what it shows.
export const appRoutes: Routes = [
  { path: '', pathMatch: 'full', loadComponent: () => import('./home-page/home-page').then((m) => m.HomePage) },
  { path: 'login', loadComponent: () => import('./login-page/login-page').then((m) => m.LoginPage) },
  { path: '**', redirectTo: '' },
];
